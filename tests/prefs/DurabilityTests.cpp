#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The writer: every write is reported through the pipe only after the store call
// returned, so each number the parent reads is a write the game would count on.
[[noreturn]] void Writer(const std::string& path, int ackFd) {
    auto store = engine::SqlitePreferenceStore::Open(path);
    if (!store) _exit(3);
    for (int i = 0;; ++i) {
        store->SetInt("k" + std::to_string(i % 500), i);
        store->SetString("last", std::to_string(i));
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

struct KillRound {
    int last = -1;
};

KillRound RunAndKill(const std::string& path, int killAfter) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Writer(path, fds[1]);
    }
    close(fds[1]);
    KillRound round;
    int value = 0;
    int seen = 0;
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        round.last = value;
        if (++seen == killAfter) kill(pid, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;
    return round;
}

TEST(SqliteDurability, AKilledWriterLosesNoAcknowledgedWrite) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    std::mt19937 rng(20240611u); // fixed, so a failure replays; each round still stops at another point
    for (int round = 0; round < 4; ++round) {
        const int killAfter = std::uniform_int_distribution<int>(1, 1500)(rng);
        const KillRound r = RunAndKill(path, killAfter);
        ASSERT_GE(r.last, killAfter - 1);

        EXPECT_EQ(IntegrityCheck(path), "ok");
        auto store = engine::SqlitePreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->MovedAsideTo().empty());
        // The write in flight when the kill came may or may not be there; every
        // acknowledged one must be.
        const int last = std::stoi(store->GetString("last", "-1"));
        EXPECT_GE(last, r.last);
        EXPECT_LE(last, r.last + 1);
        for (int i = std::max(0, r.last - 499); i <= r.last; ++i) {
            const int v = store->GetInt("k" + std::to_string(i % 500), -1);
            EXPECT_TRUE(v == i || (i + 500 == r.last + 1 && v == r.last + 1)) << "write " << i << " lost, key holds " << v;
        }
    }
}

long long LogSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path + "-wal", ec);
    return ec ? 0 : static_cast<long long>(size);
}

// The log is copied back and started over while the game writes, however fast: a
// burst as long as a long session of frames never takes it past a few megabytes
// (a thousand pages, then the writer copies it back itself).
TEST(SqliteLog, StaysBoundedThroughALongBurstOfWrites) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    long long largest = 0;
    for (int i = 0; i < 20000; ++i) {
        store->SetInt("skin_unlocked_PLAYER_HELMET" + std::to_string(i % 300), i & 1);
        store->SetString("currency_main", std::to_string(i * 7919LL));
        largest = std::max(largest, LogSize(path));
    }
    EXPECT_LT(largest, 6LL << 20) << "largest log " << largest << " bytes";
    EXPECT_EQ(store->GetString("currency_main"), std::to_string(19999 * 7919LL));
}

// A killed run leaves its log behind; the next run copies it back before it writes,
// so killed runs never add up.
TEST(SqliteLog, AKilledRunsLogIsCopiedBackAtTheNextOpen) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    const KillRound r = RunAndKill(path, 900);
    ASSERT_GT(LogSize(path), 0);
    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(LogSize(path), 0);
    EXPECT_GE(std::stoi(store->GetString("last", "-1")), r.last);
}

} // namespace

namespace {

// Runs body in a child process and returns its exit code (-1 when it did not exit).
template <class F>
int InChild(F body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two copies of the game on one save would interleave their read-then-write
// increments and lose some: the second one is refused, whichever process it is in.
TEST(SqliteTwoCopies, ASecondCopyOfTheGameIsRefusedUntilTheFirstEnds) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    auto first = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(first, nullptr);
    first->SetInt("count", 0);

    // The other copy tries to add its thousand increments and is turned away.
    const int refused = InChild([&] {
        engine::PrefsOpenFailure failure = engine::PrefsOpenFailure::None;
        auto second = engine::SqlitePreferenceStore::Open(path, {}, &failure);
        if (second != nullptr) {
            for (int i = 0; i < 1000; ++i) second->SetInt("count", second->GetInt("count") + 1);
            return 1;
        }
        return failure == engine::PrefsOpenFailure::InUse ? 0 : 2;
    });
    EXPECT_EQ(refused, 0);
    for (int i = 0; i < 1000; ++i) first->SetInt("count", first->GetInt("count") + 1);
    EXPECT_EQ(first->GetInt("count"), 1000);

    first.reset();
    const int afterwards = InChild([&] { return engine::SqlitePreferenceStore::Open(path) != nullptr ? 0 : 1; });
    EXPECT_EQ(afterwards, 0);
}

TEST(SqliteTwoCopies, ACopyThatIsKilledLeavesTheSaveFree) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    const KillRound r = RunAndKill(path, 50); // killed while it held the save
    auto store = engine::SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_GE(std::stoi(store->GetString("last", "-1")), r.last);
}

// The program refuses to start on a save another copy is using: no store, not a
// silent memory store that would throw this run's progress away unannounced.
TEST(SqliteTwoCopies, TheProgramsOpenRefusesASaveInUse) {
    test::TempDir dir;
    engine::Application::dataDir() = dir.File("data");
    std::filesystem::create_directories(dir.File("data"));
    auto running = engine::SqlitePreferenceStore::Open(engine::Prefs::DefaultPath());
    ASSERT_NE(running, nullptr);
    const int child = InChild([] {
        engine::Log::SetStderr(false);
        return engine::Prefs::OpenDefault() == nullptr ? 0 : 1;
    });
    EXPECT_EQ(child, 0);
    running.reset();
    EXPECT_NE(engine::Prefs::OpenDefault(), nullptr);
    engine::Prefs::Reset();
    engine::Application::dataDir().clear();
}

} // namespace
