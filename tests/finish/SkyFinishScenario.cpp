#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "startup/Boot.h"

namespace {

// The game's content with a first level that is a bare road into the sky finish, so
// that one tap on the start area is all the playing it takes.
std::string SkyContent(const std::filesystem::path& dir) {
    const auto content = dir / "content";
    std::filesystem::create_directories(dir);
    std::filesystem::copy(HD_SOURCE_DATA_DIR, content, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(content / "levels");
    std::filesystem::create_directories(content / "levels");
    std::ofstream(content / "levels" / "index.json") << R"({ "levels": ["sky", "sky2"], "looped": ["sky"] })";
    for (const char* name : {"sky", "sky2"})
        std::ofstream(content / "levels" / (std::string(name) + ".json"))
            << R"({ "track": [[0, 0, 0], [0, 0, 110]], "finish": { "type": "sky", "distance": 50, "multipliers": 3 } })";
    return content.string();
}

// heliumdash --headless with a tap on the start area and nothing else: the player
// runs through the three multiplier blocks (+6, +9, +12), steps on the fly button,
// flies, pops at the top, beats the stored best of 50 m and wins the level.
TEST(SkyFinishScenario, ATapToStartRunsThroughTheSkyFinishToAWinWithANewBest) {
    const auto dir = std::filesystem::temp_directory_path() / ("hd_sky_finish_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::AppOptions o;
    o.headless = true;
    o.frames = 1300;
    o.seed = 3;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.dumpFile = (dir / "dump.json").string();
    o.scriptFile = std::string(HD_FINISH_SCRIPTS_DIR) + "/tap_to_start.json";
    const std::string contentBefore = engine::Application::contentDir();
    engine::Application::contentDir() = SkyContent(dir);
    const int rc = engine::App::Run(o, game::MakeGame());
    engine::Application::contentDir() = contentBefore;
    engine::Prefs::Reset();
    ASSERT_EQ(rc, 0);
    std::ifstream in(o.dumpFile);
    ASSERT_TRUE(in.good());
    const nlohmann::json dump = nlohmann::json::parse(in);
    std::filesystem::remove_all(dir);

    const auto& finish = dump["finish"];
    ASSERT_EQ(finish["type"], "sky") << dump.dump(1);
    EXPECT_EQ(finish["state"], "won");
    for (const auto& block : finish["multipliers"]) EXPECT_EQ(block["used"], true) << block.dump();
    EXPECT_EQ(finish["balloonsOnMultipliers"], 27);
    // 27 × 0.6 balloons on the first level with no upgrades: 16.2 × 10 + 50 = 212 m,
    // give or take 5 %, flown to the last centimetre.
    const float planned = finish["plannedHeight"].get<float>();
    EXPECT_NEAR(planned, 212.0f, 212.0f * 0.05f + 0.01f);
    EXPECT_NEAR(finish["travelledHeight"].get<float>(), planned, 0.01f);
    EXPECT_FLOAT_EQ(finish["flyDistanceThisRound"].get<float>(), planned);
    EXPECT_EQ(finish["flightDuration"], 4.0f);
    // The best of 50 m is beaten: the whole metres are stored, the banner shows the rest.
    EXPECT_EQ(finish["newBest"], true);
    const int best = static_cast<int>(finish["travelledHeight"].get<float>());
    EXPECT_EQ(finish["bestScore"], best);
    EXPECT_EQ(dump["saved"]["SkyFinishBestScore"], best);
    const std::string label = finish["newBestLabel"].get<std::string>();
    EXPECT_EQ(label.rfind("NEW BEST!\n<color=#FAFF08>" + std::to_string(best) + ".", 0), 0u) << label;
    EXPECT_EQ(finish["heightLabel"].get<std::string>().back(), 'm');

    const auto& hooks = dump["gameManager"]["hooks"];
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "OnLevelWin"), hooks.end()) << hooks.dump();
    EXPECT_EQ(std::find(hooks.begin(), hooks.end(), "OnLevelFail"), hooks.end()) << hooks.dump();
    EXPECT_EQ(dump["saved"]["level_total"], 1);
    EXPECT_EQ(dump["dialogs"]["currentDialog"], "LevelCompletedDialog_Full");
}

} // namespace
