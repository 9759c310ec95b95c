// A disk that fills up or a save that can only be read must neither stop the game
// nor cost it what it had: this run keeps its progress in memory, the file keeps
// what it held, and room made on the disk saves what was kept.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "prefs/FaultVfs.h"
#include "support/TempDir.h"

namespace {

class UnsavedWrites : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
        options_.vfs = test::FaultVfs::kName;
        test::FaultVfs::Set(test::FaultVfs::Fault::None);
    }
    void TearDown() override { test::FaultVfs::Set(test::FaultVfs::Fault::None); }

    std::size_t Errors() const {
        std::size_t n = 0;
        for (const auto& line : engine::Log::Captured()) n += line.level == engine::LogLevel::Error ? 1 : 0;
        return n;
    }

    static bool Logged(const std::string& part) {
        for (const auto& line : engine::Log::Captured())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    test::TempDir dir_;
    engine::PrefsOpenOptions options_;
};

TEST_F(UnsavedWrites, AFullDiskKeepsTheRunGoingAndSavesOnceThereIsRoom) {
    const std::string path = dir_.File("prefs.sqlite3");
    auto store = engine::SqlitePreferenceStore::Open(path, options_);
    ASSERT_NE(store, nullptr);
    store->SetInt64("gems", 100);
    store->SetString("PlayerNickname", "Ana");
    store->SetInt64("keys", 2);

    test::FaultVfs::Set(test::FaultVfs::Fault::DiskFull);
    engine::Log::ClearCaptured();
    for (int i = 1; i <= 50; ++i) store->SetInt64("gems", 100 + i); // a level's worth of gem writes
    store->SetFloat("volume", 0.5f);
    store->SetString("PlayerNickname", "Ana the Brave");
    store->DeleteKey("keys");

    // The run sees what it wrote; the failure is said once, with the file and the reason.
    EXPECT_EQ(store->GetInt64("gems"), 150);
    EXPECT_FLOAT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->GetString("PlayerNickname"), "Ana the Brave");
    EXPECT_FALSE(store->HasKey("keys"));
    EXPECT_EQ(store->UnsavedCount(), 4u);
    EXPECT_EQ(Errors(), 2u);
    EXPECT_TRUE(Logged(path));
    EXPECT_TRUE(Logged("keeping this run's progress in memory"));
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "PlayerNickname");
    EXPECT_EQ(entries[1].key, "gems");
    EXPECT_EQ(entries[2].key, "volume");

    // Room again: the next write carries every kept one to the file.
    test::FaultVfs::Set(test::FaultVfs::Fault::None);
    store->SetInt64("level_total", 3);
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_TRUE(Logged("work again"));
    store.reset();

    auto reopened = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt64("gems"), 150);
    EXPECT_EQ(reopened->GetString("PlayerNickname"), "Ana the Brave");
    EXPECT_FALSE(reopened->HasKey("keys"));
    EXPECT_EQ(reopened->GetInt("level_total"), 3);
}

TEST_F(UnsavedWrites, WhatTheFileHeldSurvivesARunThatNeverFoundRoom) {
    const std::string path = dir_.File("prefs.sqlite3");
    {
        auto store = engine::SqlitePreferenceStore::Open(path, options_);
        store->SetInt64("gems", 100);
        test::FaultVfs::Set(test::FaultVfs::Fault::DiskFull);
        store->SetInt64("gems", 120);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("gems"));
        store->SetInt64("level_total", 1);
        EXPECT_EQ(store->Entries().size(), 1u);
    }
    test::FaultVfs::Set(test::FaultVfs::Fault::None);
    auto reopened = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->MovedAsideTo().empty());
    EXPECT_EQ(reopened->GetInt64("gems"), 100);
    EXPECT_FALSE(reopened->HasKey("level_total"));
}

TEST_F(UnsavedWrites, AReadOnlySaveKeepsTheRunsProgressInMemoryOnly) {
    const std::string path = dir_.File("prefs.sqlite3");
    engine::SqlitePreferenceStore::Open(path)->SetInt64("gems", 7);
    test::FaultVfs::Set(test::FaultVfs::Fault::ReadOnlyFile);
    engine::Log::ClearCaptured();
    {
        auto store = engine::SqlitePreferenceStore::Open(path, options_);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->Writable());
        store->SetInt64("gems", 9);
        store->SetInt64("gems", 11);
        EXPECT_EQ(store->GetInt64("gems"), 11);
        EXPECT_EQ(Errors(), 1u); // said when it opened, not per write
        EXPECT_TRUE(Logged("kept in memory only"));
    }
    test::FaultVfs::Set(test::FaultVfs::Fault::None);
    EXPECT_EQ(engine::SqlitePreferenceStore::Open(path)->GetInt64("gems"), 7);
}

} // namespace
