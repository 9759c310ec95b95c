#include <csignal>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"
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

} // namespace
