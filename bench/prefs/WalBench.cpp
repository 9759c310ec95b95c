// How large the write-ahead log gets: the largest -wal seen over a long burst of
// writes, and across runs killed mid-burst (a killed run never closes the store, so
// whatever its log held is what the next run starts from). Prints the figures; the
// size bound itself is asserted by the prefs tests.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

long long FileSize(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// A save of realistic size, then `writes` writes as the game makes them (an integer
// and a currency string per frame), sampling the log's size after each.
long long Burst(const std::string& path, int writes) {
    auto store = engine::SqlitePreferenceStore::Open(path);
    if (!store) return -1;
    long long largest = 0;
    for (int i = 0; i < writes; ++i) {
        store->SetInt("skin_unlocked_PLAYER_HELMET" + std::to_string(i % 300), i & 1);
        store->SetString("currency_main", std::to_string(i * 7919LL));
        largest = std::max(largest, FileSize(path + "-wal"));
    }
    return largest;
}

[[noreturn]] void Writer(const std::string& path, int readyFd) {
    auto store = engine::SqlitePreferenceStore::Open(path);
    if (!store) _exit(3);
    for (int i = 0;; ++i) {
        std::string key = "k";
        key += std::to_string(i % 500);
        store->SetInt(key, i);
        store->SetString("last", std::to_string(i));
        if (i == 0 && write(readyFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

} // namespace

int main() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::current_path() / "hd-wal-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const std::string burstPath = (dir / "burst.sqlite3").string();
    const long long burst = Burst(burstPath, 40000);
    std::printf("burst of 40000 frames (80000 writes): largest -wal %.2f MB, database %.2f MB\n", burst / 1e6,
                FileSize(burstPath) / 1e6);

    const std::string killedPath = (dir / "killed.sqlite3").string();
    std::mt19937 rng(7);
    long long largest = 0;
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Writer(killedPath, fds[1]);
        }
        close(fds[1]);
        int ready = 0;
        if (read(fds[0], &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) return 1;
        close(fds[0]);
        const int runMs = std::uniform_int_distribution<int>(50, 400)(rng);
        for (int t = 0; t < runMs; t += 5) {
            largest = std::max(largest, FileSize(killedPath + "-wal"));
            usleep(5000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        largest = std::max(largest, FileSize(killedPath + "-wal"));
    }
    std::printf("50 runs killed mid-burst: largest -wal %.2f MB, -wal after the last %.2f MB, database %.2f MB\n",
                largest / 1e6, FileSize(killedPath + "-wal") / 1e6, FileSize(killedPath) / 1e6);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
