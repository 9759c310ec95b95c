#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "finish/FinishTrigger.h"
#include "startup/Boot.h"

namespace {

// heliumdash --headless --test-level cube_run with the cube run's script: a tap to
// start, a press before each of the two walls, nothing more. The fan carries the
// character to cube 12 and the level is won with the gems multiplied by its x2.2.
TEST(CubeFinishScenario, ScriptedTouchesWinTheLevelOnTheCubeTheFanPicks) {
    const auto dir = std::filesystem::temp_directory_path() / ("hd_cube_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Application::contentDir() = HD_SOURCE_DATA_DIR;
    const std::string dumpFile = (dir / "dump.json").string();
    std::vector<std::string> args = {"heliumdash", "--headless", "--frames", "1100", "--seed", "1",
                                     "--data-dir", (dir / "data").string(), "--dump", dumpFile,
                                     "--script", std::string(HD_FINISH_SCRIPTS_DIR) + "/cube_run.json",
                                     "--test-level", "cube_run"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const int rc = engine::App::Main(static_cast<int>(argv.size()), argv.data(), game::MakeGame());
    engine::Prefs::Reset();
    ASSERT_EQ(rc, 0);
    std::ifstream in(dumpFile);
    ASSERT_TRUE(in.good());
    const nlohmann::json dump = nlohmann::json::parse(in);
    std::filesystem::remove_all(dir);

    const auto& cube = dump["cubeFinish"];
    ASSERT_EQ(cube["present"], true) << dump.dump(1);
    EXPECT_EQ(cube["fanActivated"], true);
    EXPECT_EQ(cube["targetCube"], 12);
    EXPECT_EQ(cube["landedCube"], 12);
    EXPECT_EQ(cube["landedLabel"], "x2.2");
    EXPECT_NEAR(cube["landedMultiplier"].get<float>(), 2.2f, 1e-5f);
    // Gems picked up on the way, then multiplied once by the cube's number.
    const auto before = cube["gemsBeforeBonus"].get<std::int64_t>();
    EXPECT_GT(before, 10);
    EXPECT_EQ(cube["gemsAfterBonus"], game::FinishTrigger::MultipliedGems(before, 2.2f));
    EXPECT_EQ(dump["gameManager"]["CollectedGems"], cube["gemsAfterBonus"]);
    EXPECT_EQ(dump["saved"]["level_total"], 1);
    EXPECT_EQ(dump["gameManager"]["Game_Running"], false);
    EXPECT_EQ(dump["dialogs"]["currentDialog"], "LevelCompletedDialog_Full");
    EXPECT_EQ(dump["player"]["state"], "alive") << dump["player"].dump();
}

} // namespace
