#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/prefs/PreferenceStore.h"
#include "startup/Boot.h"

namespace fail_and_retry_tests {

// The program as a tester runs it, headless and seeded on a desktop, with the
// developer keys on (the scripts fail and win levels with them), playing one
// script for a number of frames; the dump written at exit, or null without one.
nlohmann::json PlayScript(const std::filesystem::path& dir, const std::string& script, int frames) {
    const std::string dumpFile = (dir / "dump.json").string();
    std::vector<std::string> args{"heliumdash", "--headless", "--developer", "--frames", std::to_string(frames),
                                  "--seed", "3", "--platform", "desktop", "--data-dir", (dir / "data").string(),
                                  "--dump", dumpFile, "--script", std::string(HD_SCENARIO_DIR) + "/scripts/" + script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const int code = engine::App::Main(static_cast<int>(argv.size()), argv.data(), game::MakeGame());
    engine::Prefs::Reset();
    EXPECT_EQ(code, 0) << script;
    std::ifstream in(dumpFile);
    if (!in.good()) return nullptr;
    return nlohmann::json::parse(in);
}

} // namespace fail_and_retry_tests

namespace {

// The content folder is named once for the whole program, by StartToLevelScenario.

struct FailCase {
    const char* name;
    const char* script;     // under scripts/
    int levelTotal;         // saved after the dialog's button
    const char* nextLevel;  // the level built after it
    int completedNotices;   // "level completed" lines the publisher recorded
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailScenario : public ::testing::TestWithParam<FailCase> {};

// Level 1 is started by a tap and failed with the fail panel's M key; the failed
// dialog's button then either rebuilds level 1 or, for a video the desktop grants
// at once, skips to level 2 as if it had been won.
TEST_P(FailScenario, TheFailedDialogLeadsBackIntoALevel) {
    const FailCase& c = GetParam();
    const auto dir = std::filesystem::temp_directory_path() / ("hd_fail_" + std::string(c.name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const nlohmann::json dump = fail_and_retry_tests::PlayScript(dir, c.script, 720);
    ASSERT_TRUE(dump.is_object());
    const nlohmann::json& hooks = dump["gameManager"]["hooks"];
    const auto fail = std::find(hooks.begin(), hooks.end(), "OnLevelFail");
    ASSERT_NE(fail, hooks.end()) << hooks;
    EXPECT_NE(std::find(fail, hooks.end(), "OnLevelLoaded"), hooks.end()) << "a level is built after the failure: " << hooks;
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "OnLevelWin"), 0) << "a skip is no win";
    EXPECT_EQ(dump["saved"].value("level_total", 0), c.levelTotal);
    EXPECT_EQ(dump["level"]["template"], c.nextLevel);
    EXPECT_EQ(dump["worldProgress"]["strip"]["label"], "Level " + std::to_string(c.levelTotal + 1));
    EXPECT_TRUE(dump["dialogs"].is_object());

    int completed = 0;
    std::ifstream analytics(dir / "data" / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);)
        if (nlohmann::json::parse(line).value("event", "") == "level_completed") ++completed;
    EXPECT_EQ(completed, c.completedNotices);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(, FailScenario,
                         ::testing::Values(FailCase{"retry", "fail_and_retry.json", 0, "level_01", 0},
                                           FailCase{"skip", "fail_and_skip.json", 1, "level_02", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace win_key_scenario_tests {

// Level 1 started by a tap and won with the developer key W, which opens the won
// dialog over the running level; the dialog's buttons lead to level 2, whose start
// screen must hold the runner and the rivals at the start line until the next tap.
TEST(WinKeyScenario, TheNextLevelWaitsAtItsStartScreen) {
    const auto dir = std::filesystem::temp_directory_path() / ("hd_win_key_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const nlohmann::json dump = fail_and_retry_tests::PlayScript(dir, "win_key_then_next.json", 1500);
    ASSERT_TRUE(dump.is_object());
    std::filesystem::remove_all(dir);

    ASSERT_EQ(dump["level"]["template"], "level_02");
    EXPECT_EQ(dump["hud"]["screen"], "beforeBattle");
    const nlohmann::json& player = dump["player"];
    EXPECT_EQ(player["flags"]["MovementEnabled"], false);
    EXPECT_EQ(player["flags"]["IsStunned"], false);
    EXPECT_LT(player["distanceFromStart"].get<double>(), 0.01) << "the runner ran behind the start screen";
    for (const nlohmann::json& rival : dump["rivals"])
        EXPECT_LT(rival["distanceFromStart"].get<double>(), 0.01) << rival["name"];
}

} // namespace win_key_scenario_tests

