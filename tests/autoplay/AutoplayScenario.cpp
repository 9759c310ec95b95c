#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "autoplay/AutoPlay.h"
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "startup/Boot.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("hd_autoplay_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

struct PlayedRun {
    int code = -1;
    std::vector<autoplay::LevelResult> results;
    std::vector<std::string> errors;
    int errorCount = 0;
    nlohmann::json dump;
    std::string err;
};

// heliumdash --headless --seed 1 --autoplay ... on a scratch save, as a person runs it.
PlayedRun Play(const std::string& name, std::vector<std::string> extra, const std::string& content = HD_SOURCE_DATA_DIR,
               const std::string& seed = "1") {
    const fs::path dir = Scratch(name);
    std::vector<std::string> args{"heliumdash", "--headless", "--seed", seed, "--data-dir", (dir / "data").string(),
                                  "--dump", (dir / "dump.json").string(), "--autoplay"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const std::string before = engine::Application::contentDir();
    engine::Application::contentDir() = content;
    autoplay::CommandLine().quiet = true;
    PlayedRun r;
    ::testing::internal::CaptureStderr();
    r.code = autoplay::ExitCode(
        engine::App::Main(static_cast<int>(argv.size()), argv.data(), autoplay::WithAutoPlay(game::MakeGame())));
    r.err = ::testing::internal::GetCapturedStderr();
    engine::Application::contentDir() = before;
    engine::Prefs::Reset();
    r.results = autoplay::Results();
    r.errors = autoplay::ErrorLines();
    r.errorCount = autoplay::ErrorCount();
    if (std::ifstream in(dir / "dump.json"); in.good()) r.dump = nlohmann::json::parse(in, nullptr, false);
    fs::remove_all(dir);
    return r;
}

std::vector<std::string> ShippedLevels() {
    std::ifstream in(std::string(HD_SOURCE_DATA_DIR) + "/levels/index.json");
    const nlohmann::json index = nlohmann::json::parse(in);
    std::vector<std::string> names = index["levels"].get<std::vector<std::string>>();
    for (const auto& n : index["looped"]) names.push_back(n.get<std::string>());
    return names;
}

// Every level of the set and one more from a fresh save, headless and seeded: one
// run, as it is minutes of play. Its first twelve are the whole set in order, each
// one's tries counted; the thirteenth shows that the loop goes on past the set.
// Longer runs belong to tools/soak, which plays hundreds of levels in a row.
TEST(AutoplayRun, EveryLevelIsWonWithinThreeTriesAndTheLoopGoesOnPastTheSet) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build plays the same levels in tools/soak, which CI runs right
    // after this suite; a second run here would double the longest step of CI.
    GTEST_SKIP() << "played by tools/soak in the sanitizer build";
#endif
    const std::vector<std::string> names = ShippedLevels();
    const std::size_t levels = names.size() + 1;
    const PlayedRun run = Play("set_and_one", {"--levels", std::to_string(levels), "--autoplay-tries", "3"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.results.size(), levels) << run.err;

    for (std::size_t i = 0; i < run.results.size(); ++i) {
        const autoplay::LevelResult& r = run.results[i];
        SCOPED_TRACE("level " + std::to_string(r.number) + " " + r.templateName);
        EXPECT_EQ(r.number, static_cast<std::int64_t>(i) + 1);
        EXPECT_TRUE(r.won) << r.result;
        EXPECT_LE(r.tries, 3);
        EXPECT_GT(r.flight, 0.0f);
        if (i >= names.size()) continue;
        // The first time round: every level of the set, in the order of the index,
        // taking thirty to sixty seconds of racing (the finish's flight on top).
        EXPECT_EQ(r.templateName, names[i]);
        // cube_run is the short bonus run to the cube row (about 22 s); every other
        // level races thirty seconds or more.
        if (r.templateName != "cube_run") {
            EXPECT_GE(r.seconds, 30.0f);
        }
        EXPECT_LE(r.seconds, 70.0f);
    }
    // The looped list wraps: the thirteenth level is the first looped one again.
    EXPECT_EQ(run.results[names.size()].templateName, names[2]);
    EXPECT_EQ(run.errorCount, 0) << (run.errors.empty() ? "" : run.errors.front());
    ASSERT_TRUE(run.dump.is_object());
    const auto& saved = run.dump["saved"];
    EXPECT_EQ(saved["level_total"], static_cast<std::int64_t>(levels));
    // Keys were won on the key levels: every third one armed a chest round, and the
    // ones since are banked.
    ASSERT_TRUE(run.dump.contains("chests")) << run.dump.dump(1).substr(0, 2000);
    EXPECT_FALSE(run.dump["chests"]["results"].empty()) << run.dump["chests"].dump();
}

// With ads on, as on a phone, the bot closes every full-screen ad once it has run,
// as a player taps its close button: after the first interstitial (level 3's sky
// finish; the count is held at 2 so level 3 comes twice) and after a multiplier
// video (the short cube run, twice) the run goes on to the next level. An ad that
// never ends (a ten-minute video) is given up on with exit 8 once the bot's
// patience runs out, never waited on for ever.
TEST(AutoplayAds, FullScreenAdsAreClosedAsAPlayerDoesAndOneThatNeverEndsIsGivenUpOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "two levels each; the ordinary build's run says it";
#endif
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::size_t levelsWon;
    };
    const std::vector<std::string> ads{"--platform", "android", "--ads", "simulated", "--levels", "2"};
    const Case cases[] = {
        {"interstitial", {"--level-total", "2"}, 0, 2},
        {"video", {"--test-level", "cube_run", "--autoplay-videos"}, 0, 2},
        {"endless_video",
         {"--test-level", "cube_run", "--autoplay-videos", "--ads-video-seconds", "600", "--autoplay-patience", "20"},
         autoplay::kGaveUpExitCode,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = ads;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PlayedRun run = Play(std::string("ads_") + c.name, args);
        EXPECT_EQ(run.code, c.code) << run.err;
        const auto won = static_cast<std::size_t>(
            std::count_if(run.results.begin(), run.results.end(), [](const autoplay::LevelResult& r) { return r.won; }));
        EXPECT_EQ(won, c.levelsWon) << run.err;
        if (c.code == autoplay::kGaveUpExitCode) {
            ASSERT_FALSE(run.results.empty());
            EXPECT_EQ(run.results.back().result, "stuck");
            EXPECT_NE(run.err.find("autoplay: giving up on level"), std::string::npos) << run.err;
        }
    }
}

// The introductory levels are tuned for a person: the casual driver (late finger,
// rough holds, the tutorial's hold taken literally) wins both at its first try on
// every seed tried, and spends its first gems on the start screen's upgrades.
TEST(AutoplayCasual, WinsTheIntroductoryLevelsAtItsFirstTryAndBuysUpgrades) {
#if defined(__SANITIZE_ADDRESS__)
    // Six levels of play: the sanitizer build's bot levels are tools/soak's.
    GTEST_SKIP() << "the ordinary build's run says it";
#endif
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const PlayedRun run = Play(std::string("casual") + seed,
                                   {"--autoplay-style", "casual", "--levels", "2", "--autoplay-tries", "1"},
                                   HD_SOURCE_DATA_DIR, seed);
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(run.results.size(), 2u) << run.err;
        for (const autoplay::LevelResult& r : run.results) {
            SCOPED_TRACE(r.templateName);
            EXPECT_TRUE(r.won) << r.result;
            EXPECT_EQ(r.tries, 1);
            // About twenty to forty seconds, the finish's flight included.
            EXPECT_GE(r.seconds, 20.0f);
            EXPECT_LE(r.seconds, 45.0f);
        }
        ASSERT_TRUE(run.dump.is_object());
        const auto& saved = run.dump["saved"];
        EXPECT_GT(saved.value("incremental_balloons", 0) + saved.value("PassiveIncomeTotal", 0), 0) << saved.dump();
    }
}

// A level file with a fault never reaches the bot: the game refuses to start and
// says which file and field, as it does for a player.
TEST(AutoplayFaultyLevel, IsRejectedWithItsMessage) {
    const fs::path dir = Scratch("faulty");
    const fs::path content = dir / "content";
    fs::create_directories(dir);
    fs::copy(HD_SOURCE_DATA_DIR, content, fs::copy_options::recursive);
    std::ifstream in(content / "levels" / "level_03.json");
    nlohmann::json level = nlohmann::json::parse(in);
    in.close();
    level["pieces"][0]["hieght"] = 2;
    std::ofstream(content / "levels" / "level_03.json") << level.dump(1);
    // The file is read when its level is built: the run asks for it first.
    const PlayedRun r = Play("faulty_run", {"--levels", "1", "--test-level", "level_03"}, content.string());
    fs::remove_all(dir);
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.err.find("level_03.json: field 'pieces[0].hieght': expected one of the known fields"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.results.empty());
}

} // namespace
