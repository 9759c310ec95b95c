#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

using engine::PreferenceStore;

// Both backends must keep the same contract: the game cannot tell them apart.
class StoreContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "memory") store_ = std::make_unique<engine::MemoryPreferenceStore>();
        else store_ = engine::SqlitePreferenceStore::Open(dir_.File("prefs.sqlite3"));
        ASSERT_NE(store_, nullptr);
    }
    test::TempDir dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreContract, MissingKeysReadTheCallersDefault) {
    EXPECT_EQ(store_->GetInt("nothing", 7), 7);
    EXPECT_FLOAT_EQ(store_->GetFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store_->GetString("nothing", "dflt"), "dflt");
    EXPECT_EQ(store_->GetString("nothing"), "");
    EXPECT_FALSE(store_->HasKey("nothing"));
}

TEST_P(StoreContract, ValuesComeBackExactly) {
    store_->SetInt("i", -2147483647 - 1);
    store_->SetFloat("f", 0.1f);
    store_->SetString("s", std::string("gr\xC3\xBC\xC3\x9F" "e\0zero", 12));
    store_->SetString("empty", "");
    EXPECT_EQ(store_->GetInt("i"), -2147483647 - 1);
    EXPECT_EQ(store_->GetFloat("f"), 0.1f);
    EXPECT_EQ(store_->GetString("s"), std::string("gr\xC3\xBC\xC3\x9F" "e\0zero", 12));
    EXPECT_TRUE(store_->HasKey("empty"));
    EXPECT_EQ(store_->GetString("empty", "x"), "");
}

TEST_P(StoreContract, ReadingAsAnotherTypeGivesTheDefault) {
    store_->SetString("k", "12");
    EXPECT_EQ(store_->GetInt("k", -1), -1);
    EXPECT_EQ(store_->GetFloat("k", -1.0f), -1.0f);
    store_->SetInt("k", 3); // a write of another type replaces the value
    EXPECT_EQ(store_->GetString("k", "none"), "none");
    EXPECT_EQ(store_->GetInt("k"), 3);
    store_->SetFloat("k", 3.0f); // an integral float is still a float
    EXPECT_EQ(store_->GetInt("k", -1), -1);
    EXPECT_EQ(store_->GetFloat("k"), 3.0f);
}

TEST_P(StoreContract, KeysAreDataNotSql) {
    const std::string nasty = "x'); DROP TABLE prefs; --";
    store_->SetInt(nasty, 1);
    store_->SetInt("other", 2);
    EXPECT_EQ(store_->GetInt(nasty), 1);
    EXPECT_EQ(store_->GetInt("other"), 2);
    EXPECT_FALSE(store_->HasKey("x"));
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
    store_->SetInt("a", 1);
    store_->SetString("b", "2");
    store_->DeleteKey("a");
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_TRUE(store_->HasKey("b"));
    store_->DeleteAll();
    EXPECT_FALSE(store_->HasKey("b"));
    EXPECT_TRUE(store_->Entries().empty());
    store_->SetInt("a", 5); // still usable afterwards
    EXPECT_EQ(store_->GetInt("a"), 5);
}

TEST_P(StoreContract, EntriesListEveryKeyInOrder) {
    store_->SetString("b", "two");
    store_->SetInt("a", 1);
    store_->SetFloat("c", 1.5f);
    const auto entries = store_->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(std::get<int>(entries[0].value), 1);
    EXPECT_EQ(std::get<std::string>(entries[1].value), "two");
    EXPECT_EQ(std::get<float>(entries[2].value), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values("memory", "sqlite"));

class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
    }
    void TearDown() override { engine::Log::SetCapture(false); }
    static bool LoggedError(const std::string& part) {
        for (const auto& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos) return true;
        return false;
    }
    test::TempDir dir_;
};

TEST_F(SqliteStore, ValuesSurviveReopening) {
    const std::string path = dir_.File("nested/deeper/prefs.sqlite3"); // folders are created
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("level_total", 41);
        store->SetString("currency_main", "9000000000");
        store->SetFloat("f", -0.25f);
    }
    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("level_total"), 41);
    EXPECT_EQ(store->GetString("currency_main"), "9000000000");
    EXPECT_EQ(store->GetFloat("f"), -0.25f);
    EXPECT_TRUE(store->MovedAsideTo().empty());
}

// Files that cannot serve as a store: each is moved aside, reported, and replaced.
struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

void WriteGarbage(const std::string& path) {
    std::ofstream(path, std::ios::binary) << std::string(5000, 'x') << "this is not a database";
}

void DamagePages(const std::string& path) {
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // Keep the header (so SQLite opens it) and wreck every page after the first.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    f << std::string(3 * 4096, '\xFF');
}

void ZeroHeader(const std::string& path) {
    {
        auto store = engine::SqlitePreferenceStore::Open(path);
        store->SetInt("a", 1);
    }
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f << std::string(100, '\0') + "junk";
}

class DamagedFile : public SqliteStore, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreWorks) {
    const std::string path = dir_.File("prefs.sqlite3");
    GetParam().apply(path);
    std::ifstream before(path, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(before)), {});

    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->MovedAsideTo().empty());
    EXPECT_EQ(std::filesystem::path(store->MovedAsideTo()).parent_path(), dir_.path);
    EXPECT_NE(store->MovedAsideTo().find("prefs.sqlite3.corrupt-"), std::string::npos);
    std::ifstream aside(store->MovedAsideTo(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), original); // nothing lost for a rescue
    EXPECT_TRUE(LoggedError(store->MovedAsideTo()));

    EXPECT_EQ(store->GetInt("a", -1), -1);
    store->SetInt("a", 2);
    store.reset();
    auto again = engine::SqlitePreferenceStore::Open(path);
    EXPECT_EQ(again->GetInt("a"), 2);
    EXPECT_TRUE(again->MovedAsideTo().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(Damage{"Garbage", WriteGarbage}, Damage{"WreckedPages", DamagePages},
                                           Damage{"ZeroedHeader", ZeroHeader}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, TwoDamagedFilesInTheSameSecondKeepBothCopies) {
    const std::string path = dir_.File("prefs.sqlite3");
    WriteGarbage(path);
    const std::string first = engine::SqlitePreferenceStore::Open(path)->MovedAsideTo();
    WriteGarbage(path);
    const std::string second = engine::SqlitePreferenceStore::Open(path)->MovedAsideTo();
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
}

TEST_F(SqliteStore, AFolderThatCannotHoldTheFileGivesNoStoreAndAnError) {
    const std::string blocker = dir_.File("file");
    std::ofstream(blocker) << "x";
    EXPECT_EQ(engine::SqlitePreferenceStore::Open(blocker + "/prefs.sqlite3"), nullptr);
    EXPECT_TRUE(LoggedError("cannot create"));
}

class PrefsAccessor : public SqliteStore {
protected:
    void TearDown() override {
        engine::Prefs::Reset();
        engine::Application::dataDir().clear();
        SqliteStore::TearDown();
    }
};

TEST_F(PrefsAccessor, WithoutADataDirTheStoreIsInMemory) {
    engine::Prefs::Reset();
    engine::Application::dataDir().clear();
    engine::Prefs::Store().SetInt("a", 1);
    EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(&engine::Prefs::Store()), nullptr);
}

TEST_F(PrefsAccessor, WithADataDirTheStoreIsTheFileThere) {
    engine::Prefs::Reset();
    engine::Application::dataDir() = dir_.File("data");
    EXPECT_EQ(engine::Prefs::DefaultPath(), dir_.File("data") + "/prefs.sqlite3");
    engine::Prefs::Store().SetInt("level_total", 3);
    engine::Prefs::Reset();
    EXPECT_TRUE(std::filesystem::exists(dir_.File("data/prefs.sqlite3")));
    EXPECT_EQ(engine::Prefs::Store().GetInt("level_total"), 3);
}

TEST_F(PrefsAccessor, AnUnusableDataDirFallsBackToMemoryWithAnError) {
    std::ofstream(dir_.File("blocker")) << "x";
    engine::Application::dataDir() = dir_.File("blocker");
    engine::PreferenceStore& store = engine::Prefs::OpenDefault();
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(LoggedError("will not be saved"));
}

TEST_F(PrefsAccessor, SetStoreSwapsTheStore) {
    auto memory = std::make_unique<engine::MemoryPreferenceStore>();
    memory->SetInt("x", 9);
    engine::Prefs::SetStore(std::move(memory));
    EXPECT_EQ(engine::Prefs::Store().GetInt("x"), 9);
}

} // namespace
