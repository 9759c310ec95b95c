/*
 * Runs the whole program in process, headless and driven by an input script, and then judges it by
 * the files it leaves behind. A global test environment sets the content folder before any test
 * starts. Play builds a command line, runs the program in a temporary folder, and returns the
 * state dump and the analytics text for the test to inspect.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "startup/Boot.h"

namespace {

class ContentEnvironment : public ::testing::Environment {
    void SetUp() override { engine::Application::contentDir() = HD_SOURCE_DATA_DIR; }
};
// Registered during static initialization, ahead of the test run. GoogleTest takes ownership of
// the environment and deletes it, so this pointer must not be deleted.
const auto* const kContent = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

struct Outcome {
    // Stays null when the run wrote no dump file, which the test detects through the missing "hud"
    // key.
    nlohmann::json dump;
    std::string analytics;
};

// One headless run of the whole program on a fresh save, as a player's first launch.
Outcome Play(const std::string& name, const std::string& script, const std::vector<std::string>& extra) {
    // The process id keeps parallel test processes out of each other's folders. Clearing the
    // folder first makes sure no old save is picked up.
    const auto dir = std::filesystem::temp_directory_path() / ("hd_hud_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::string> args{"heliumdash", "--headless", "--frames", "330", "--seed", "7",
                                  "--data-dir", (dir / "data").string(), "--dump", (dir / "dump.json").string(),
                                  "--platform", "android", "--script", std::string(HD_HUD_SCRIPT_DIR) + "/" + script};
    args.insert(args.end(), extra.begin(), extra.end());
    // Pointers are taken only after the extra arguments are in, since adding to the vector could
    // move the strings. The argument strings must outlive the call.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Outcome run;
    // An expectation rather than an assertion, because GoogleTest's fatal assertions need a
    // function that returns void.
    EXPECT_EQ(engine::App::Main(static_cast<int>(argv.size()), argv.data(), game::MakeGame()), 0);
    // Drops the preference store used by the run, so it does not carry over into later tests in
    // this process.
    engine::Prefs::Reset();
    std::ifstream in(dir / "dump.json");
    if (in.good()) run.dump = nlohmann::json::parse(in);
    std::ifstream a(dir / "data" / "analytics.jsonl");
    run.analytics.assign(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return run;
}

TEST(HudScenario, ClickingTheStartControlBeginsTheFirstLevel) {
    const Outcome run = Play("start", "start_click.json", {});
    // Must come first: reading a missing key from a constant JSON object is undefined.
    ASSERT_TRUE(run.dump.contains("hud"));
    EXPECT_EQ(run.dump["hud"]["screen"], "duringBattle");
    EXPECT_NE(run.analytics.find("level_started"), std::string::npos) << run.analytics;
    EXPECT_EQ(run.dump["hud"]["upgradesShown"], false) << "the first level has no upgrades";
}

} // namespace
