#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/prefs/PreferenceStore.h"
#include "startup/Boot.h"

namespace {

// The whole headless path of the program: first scene to a running level 1.
TEST(StartToLevel, HeadlessRunReachesARunningFirstLevel) {
    const auto dir = std::filesystem::temp_directory_path() / ("hd_scenario_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::AppOptions o;
    o.headless = true;
    o.frames = 300;
    o.seed = 7;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.dumpFile = (dir / "dump.json").string();
    ASSERT_EQ(engine::App::Run(o, game::MakeGame()), 0);
    engine::Prefs::Reset();

    std::ifstream in(o.dumpFile);
    ASSERT_TRUE(in.good());
    const nlohmann::json dump = nlohmann::json::parse(in);

    const std::vector<std::string> order{"Initial screen resolution: 1080/1920",
                                         "Resolution change disabled.",
                                         "Resolution change ended. Loading InitialScene",
                                         "Set application settings",
                                         "Vorendale Init",
                                         "Waiting for VorendaleToInitialize",
                                         "OnVorendaleReadyEvent, setting VorendaleReady to true",
                                         "GA Remote Config Fetch Completed: False",
                                         "Load next scene",
                                         "Loading GamePoolPrefabs from Resources, path: GamePoolPrefabs"};
    std::size_t next = 0;
    for (const auto& line : dump["log"])
        if (next < order.size() && line["text"] == order[next]) ++next;
    EXPECT_EQ(next, order.size()) << (next < order.size() ? order[next] : "");

    const auto& loading = dump["loading"];
    ASSERT_GE(loading.size(), 3u);
    EXPECT_EQ(loading[1], "Loading 10%");
    EXPECT_EQ(loading.back(), "Loading 100%");

    EXPECT_EQ(dump["gameManager"]["scene"], "Brelok_MainScene");
    EXPECT_EQ(dump["gameManager"]["Game_Running"], true);
    EXPECT_EQ(dump["gameManager"]["hooks"],
              (nlohmann::json{"OnBeforeLevelLoaded", "OnLevelLoaded", "AfterLevelLoad", "AfterScreenTransitionFinished"}));
    EXPECT_EQ(dump["level"]["template"], "level_01");
    EXPECT_EQ(dump["level"]["racers"].size(), 3u);
    EXPECT_EQ(dump["level"]["backgroundVariant"], 0);
    EXPECT_EQ(dump["level"]["key"], false);
    EXPECT_TRUE(dump["saved"].contains("skin_unlocked_BALLOON0"));

    // Nothing is recorded before a level begins.
    const auto analytics = dir / "data" / "analytics.jsonl";
    EXPECT_TRUE(!std::filesystem::exists(analytics) || std::filesystem::file_size(analytics) == 0);
    std::filesystem::remove_all(dir);
}

} // namespace
