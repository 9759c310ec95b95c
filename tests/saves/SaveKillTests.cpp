// A phone kills a game whenever it likes. Each case here runs the real program as a
// child process, stops it at the worst moment of a purchase or a reward (SIGKILL at
// an exact frame of a scripted, seeded headless run), and reads the save it leaves
// through the game's own properties: what was paid and what it bought are both there
// or both missing, and a reward left on screen is paid at the next start, once.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "persistence/Storage.h"
#include "screens/ShopPage.h"
#include "support/TempDir.h"

namespace save_kill_tests {

namespace fs = std::filesystem;

std::string GameExe() {
    const char* other = std::getenv("HD_GAME_EXE");
    return other != nullptr && *other != '\0' ? other : HD_GAME_EXE;
}

struct Child {
    int status = 0;
    std::string output;
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    bool ExitedCleanly() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// The program with `args`; with `signal`, that signal is sent `afterMs` after the start.
Child RunGame(const fs::path& dir, std::vector<std::string> args, int signal = 0, int afterMs = 0) {
    const std::string out = (dir / "child.out").string();
    args.insert(args.begin(), GameExe());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (signal != 0) {
        usleep(static_cast<useconds_t>(afterMs) * 1000u);
        kill(pid, signal);
    }
    Child c;
    waitpid(pid, &c.status, 0);
    std::ifstream in(out);
    c.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return c;
}

// One save folder per case, prepared and read back the way the game does.
class Save {
public:
    explicit Save(const fs::path& root, const std::string& name) : dir_(root / name) {
        fs::create_directories(dir_ / "data");
    }
    const fs::path& Dir() const { return dir_; }
    std::string Data() const { return (dir_ / "data").string(); }
    std::string File() const { return (dir_ / "data" / "prefs.sqlite3").string(); }

    void Prepare(const std::function<void()>& writes) const { Open(writes); }
    // Reads through game::Storage with the file as the store; closed again after, so
    // the next child can take the save's lock.
    void Read(const std::function<void()>& reads) const { Open(reads); }

    std::vector<std::string> Args(std::vector<std::string> extra) const {
        // The scripts win levels and bank keys with the developer keys.
        std::vector<std::string> args{"--headless", "--developer", "--data-dir", Data()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

private:
    void Open(const std::function<void()>& body) const {
        auto store = engine::SqlitePreferenceStore::Open(File());
        ASSERT_NE(store, nullptr) << File();
        engine::Prefs::SetStore(std::move(store));
        body();
        engine::Prefs::Reset();
    }
    fs::path dir_;
};

int BalloonLooksUnlocked() {
    int n = 0;
    for (int i = 1; i < game::Storage::SkinBalloon.SkinCount(); ++i) n += game::Storage::SkinBalloon.Unlocked.Get(i) ? 1 : 0;
    return n;
}
int BalloonRollsBought() {
    return game::IntProperty(game::ShopPage::BoughtSkinsKey(0), 0).Value();
}

// The balloon page's prices: the first roll, then this much more per roll bought.
constexpr std::int64_t kFirstRoll = 150;
constexpr std::int64_t kRollStep = 75;
// The editor platform starts a fresh save with a million gems.
constexpr std::int64_t kEditorGems = 1'000'000;

class SaveKills : public ::testing::Test {
protected:
    test::TempDir root_;
};

// The roll is tapped at 4.0 s (frame 240) and lands at 6.39 s (frame 383): killed
// right after the tap and just before it lands.
TEST_F(SaveKills, AShopRollKilledAtAnyMomentKeepsTheChargeAndTheLookTogether) {
    for (const int frame : {246, 380}) {
        SCOPED_TRACE("killed at frame " + std::to_string(frame));
        const Save save(root_.path, "roll_" + std::to_string(frame));
        const Child c = RunGame(save.Dir(), save.Args({"--platform", "editor", "--level-total", "1", "--seed", "3",
                                                       "--script", HD_SAVES_SCRIPT_DIR "/roll.json", "--kill-at-frame",
                                                       std::to_string(frame)}));
        ASSERT_TRUE(c.Killed()) << c.output;
        save.Read([] {
            EXPECT_EQ(kEditorGems - game::Storage::CurrencyMain(), kFirstRoll) << "the roll was tapped: it is paid";
            EXPECT_EQ(BalloonRollsBought(), 1) << "the page counts the paid roll";
            EXPECT_EQ(BalloonLooksUnlocked(), 1) << "the paid roll's look is the player's";
        });
    }
}

// Roll, close the shop, open it again and roll while the first still runs, then roll
// once more after it: the second tap does nothing, the third pays the second price.
TEST_F(SaveKills, OneRollAtATimeAndThePriceCountsTheRollsBought) {
    const Save save(root_.path, "rolls");
    const Child c = RunGame(save.Dir(), save.Args({"--platform", "editor", "--level-total", "1", "--seed", "3",
                                                   "--script", HD_SAVES_SCRIPT_DIR "/rolls_at_once.json", "--frames",
                                                   "720"}));
    ASSERT_TRUE(c.ExitedCleanly()) << c.output;
    save.Read([] {
        EXPECT_EQ(BalloonRollsBought(), 2);
        EXPECT_EQ(BalloonLooksUnlocked(), 2) << "every paid roll gives a look of its own";
        EXPECT_EQ(kEditorGems - game::Storage::CurrencyMain(), kFirstRoll + (kFirstRoll + kRollStep));
    });
}

// A won level (the developer key W: 100 gems collected, no helium, no flight: 200 to
// pay) killed on its won screen before the decline pays, and after it: the next start
// pays what is owed, and nothing more, ever.
TEST_F(SaveKills, ALevelWonScreenKilledIsPaidAtTheNextStartOnce) {
    struct Case {
        int frame;
        bool paidBeforeTheKill;
    };
    for (const Case k : {Case{300, false}, Case{420, true}}) {
        SCOPED_TRACE("killed at frame " + std::to_string(k.frame));
        const Save save(root_.path, "won_" + std::to_string(k.frame));
        save.Prepare([] { game::Storage::LevelTotal.SetValue(3); });
        const Child killed = RunGame(save.Dir(), save.Args({"--platform", "desktop", "--seed", "5", "--script",
                                                            HD_SAVES_SCRIPT_DIR "/win_screen.json", "--kill-at-frame",
                                                            std::to_string(k.frame)}));
        ASSERT_TRUE(killed.Killed()) << killed.output;
        save.Read([&] {
            EXPECT_EQ(game::Storage::LevelTotal.Value(), 4);
            EXPECT_EQ(game::Storage::CurrencyMain(), k.paidBeforeTheKill ? 200 : 0);
        });
        // Paid at the first start when the kill came first, and never again.
        for (int start = 1; start <= (k.paidBeforeTheKill ? 1 : 2); ++start) {
            SCOPED_TRACE("start " + std::to_string(start) + " after the kill");
            const Child next = RunGame(save.Dir(), save.Args({"--platform", "desktop", "--frames", "30"}));
            ASSERT_TRUE(next.ExitedCleanly()) << next.output;
            save.Read([] {
                EXPECT_EQ(game::Storage::CurrencyMain(), 200);
                EXPECT_EQ(game::Storage::CurrencySecond(), 200);
                EXPECT_EQ(game::Storage::PlayerGemsCollectedTotal.Value(), 200);
                EXPECT_EQ(game::Storage::LevelTotal.Value(), 4);
            });
        }
    }
}

// Three banked keys become a chest round after a won level's screen (about 23 s
// into the chests scenario's script; chests tapped at 24, 25 and 26 s). Killed with
// the first chest open, the round is on file with the two openings it has left, and
// the next start offers it again. (tools/killtest kills it at random frames.)
TEST_F(SaveKills, AChestRoundKilledOpenIsOfferedAgainWithTheOpeningsItHadLeft) {
    const Save save(root_.path, "chests");
    save.Prepare([] {
        game::Storage::LevelTotal.SetValue(3);
        game::Storage::SetKeys(3);
    });
    const Child killed = RunGame(save.Dir(), save.Args({"--platform", "desktop", "--seed", "5", "--script",
                                                        HD_CHESTS_SCRIPT_DIR "/bank_and_open.json", "--kill-at-frame",
                                                        "1470"}));
    ASSERT_TRUE(killed.Killed()) << killed.output;
    std::int64_t balance = 0;
    save.Read([&] {
        EXPECT_EQ(game::Storage::Keys(), 0) << "the keys went into the round";
        EXPECT_EQ(game::Storage::ChestRoundOpeningsLeft.Value(), 2);
        balance = game::Storage::CurrencyMain();
    });

    const std::string dump = (save.Dir() / "dump.json").string();
    const Child next = RunGame(save.Dir(), save.Args({"--platform", "desktop", "--frames", "240", "--dump", dump}));
    ASSERT_TRUE(next.ExitedCleanly()) << next.output;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(d.is_object() && d.contains("chests")) << "no chest round at the next start";
    EXPECT_EQ(d["dialogs"]["currentDialog"], "ChestsDialog");
    EXPECT_EQ(d["chests"]["keysLeft"], 2);
    save.Read([&] { EXPECT_EQ(game::Storage::CurrencyMain(), balance) << "no prize without an opening"; });
}

// SIGTERM and SIGINT close the game as its window's close button does: the frame
// ends, the save is closed, the dump is written and the exit status is 0.
TEST_F(SaveKills, TermAndInterruptCloseTheGameLikeItsWindow) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        const Save save(root_.path, "signal_" + std::to_string(sig));
        const std::string dump = (save.Dir() / "dump.json").string();
        const Child c = RunGame(save.Dir(), save.Args({"--platform", "desktop", "--dump", dump}), sig, 1000);
        EXPECT_TRUE(c.ExitedCleanly()) << "status " << c.status << ": " << c.output;
        std::ifstream in(dump);
        const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(d.is_object()) << "no dump was written";
        EXPECT_TRUE(d.contains("saved"));
        EXPECT_GT(d["frames"].get<int>(), 0);
        // The save is closed: a next copy of the game takes it at once.
        const Child next = RunGame(save.Dir(), save.Args({"--frames", "1"}));
        EXPECT_TRUE(next.ExitedCleanly()) << next.output;
    }
}

} // namespace save_kill_tests
