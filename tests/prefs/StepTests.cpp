// A purchase is a charge and what it buys; a reward is the gems and the mark that
// they were paid. Written as one step, the file holds both or neither, whatever
// stops the game in between: a kill, a full disk, a step that gives up.
#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "prefs/FaultVfs.h"
#include "support/TempDir.h"

namespace step_tests {

using engine::PreferenceStore;

class Steps : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        if (std::string(GetParam()) == "memory") store_ = std::make_unique<engine::MemoryPreferenceStore>();
        else store_ = engine::SqlitePreferenceStore::Open(dir_.File("prefs.sqlite3"));
        ASSERT_NE(store_, nullptr);
    }
    test::TempDir dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(Steps, ReadsInsideAStepSeeItsWritesAndNestedStepsJoinTheOuterOne) {
    store_->SetInt64("gems", 500);
    store_->Atomically([&] {
        store_->SetInt64("gems", store_->GetInt64("gems") - 150);
        store_->Atomically([&] { store_->SetInt("skin_3", 1); });
        EXPECT_TRUE(store_->InStep());
        EXPECT_EQ(store_->GetInt64("gems"), 350);
        EXPECT_EQ(store_->GetInt("skin_3"), 1);
        store_->DeleteKey("roll");
        EXPECT_FALSE(store_->HasKey("roll"));
        EXPECT_EQ(store_->Entries().size(), 2u);
    });
    EXPECT_FALSE(store_->InStep());
    EXPECT_EQ(store_->GetInt64("gems"), 350);
    EXPECT_EQ(store_->GetInt("skin_3"), 1);
}

TEST_P(Steps, AStepThatThrowsLeavesNothingBehind) {
    store_->SetInt64("gems", 500);
    EXPECT_THROW(store_->Atomically([&] {
        store_->SetInt64("gems", 350);
        store_->SetInt("skin_3", 1);
        throw std::runtime_error("gave up");
    }), std::runtime_error);
    EXPECT_EQ(store_->GetInt64("gems"), 500);
    EXPECT_FALSE(store_->HasKey("skin_3"));
    store_->SetInt("after", 1); // the store goes on as usual
    EXPECT_EQ(store_->GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, Steps, ::testing::Values("memory", "sqlite"));

// The child charges, then is killed before the step ends: the file must show
// neither the charge nor what it bought.
TEST(SqliteSteps, AKillInsideAStepLeavesTheFileAsBeforeIt) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    engine::SqlitePreferenceStore::Open(path)->SetInt64("gems", 500);
    for (const bool killBeforeTheEnd : {true, false}) {
        const pid_t pid = fork();
        if (pid == 0) {
            auto store = engine::SqlitePreferenceStore::Open(path);
            if (!store) _exit(3);
            store->Atomically([&] {
                store->SetInt64("gems", 350);
                store->SetInt("skin_3", 1);
                if (killBeforeTheEnd) raise(SIGKILL);
            });
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        auto store = engine::SqlitePreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt64("gems"), killBeforeTheEnd ? 500 : 350);
        EXPECT_EQ(store->HasKey("skin_3"), !killBeforeTheEnd);
    }
}

// A full disk refuses the whole step; the run keeps it in memory, and when room
// is made it reaches the file whole, with the write that found the room.
TEST(SqliteSteps, AStepTheDiskRefusesIsKeptWholeAndSavedWhole) {
    engine::Log::SetStderr(false);
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    engine::PrefsOpenOptions options;
    options.vfs = test::FaultVfs::kName;
    test::FaultVfs::Set(test::FaultVfs::Fault::None);
    auto store = engine::SqlitePreferenceStore::Open(path, options);
    ASSERT_NE(store, nullptr);
    store->SetInt64("gems", 500);

    test::FaultVfs::Set(test::FaultVfs::Fault::DiskFull);
    store->Atomically([&] {
        store->SetInt64("gems", 350);
        store->SetInt("skin_3", 1);
    });
    EXPECT_EQ(store->GetInt64("gems"), 350);
    EXPECT_EQ(store->UnsavedCount(), 2u);
    // A later single write that also fails must not carry half of the step either.
    store->SetInt64("gems", 360);
    test::FaultVfs::Set(test::FaultVfs::Fault::None);
    store->SetInt("level_total", 4);
    EXPECT_EQ(store->UnsavedCount(), 0u);
    store.reset();
    auto reopened = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt64("gems"), 360);
    EXPECT_EQ(reopened->GetInt("skin_3"), 1);
    EXPECT_EQ(reopened->GetInt("level_total"), 4);
}

} // namespace step_tests
