#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "player/PlayerController.h"
#include "startup/Boot.h"

namespace {

// heliumdash --headless --frames 900 --script tests/scenarios/scripts/tap_and_hold.json:
// the start area is tapped, then held; the dump must show the player on its way,
// further on than half-way through the run.
float gHalfWay = -1;
void NoteHalfWay(int frame) {
    if (frame != 450) return;
    if (const game::PlayerController* p = game::PlayerController::Instance())
        gHalfWay = p->splineController->absolutePosition - p->StartingAbsolutePos;
}

// The game's content with a first level that is a bare road: the real first level
// has walls and a gap, which a held touch would not survive.
std::string FlatContent(const std::filesystem::path& dir) {
    const auto content = dir / "content";
    std::filesystem::create_directories(dir);
    std::filesystem::copy(HD_SOURCE_DATA_DIR, content, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(content / "levels");
    std::filesystem::create_directories(content / "levels");
    std::ofstream(content / "levels" / "index.json") << R"({ "levels": ["flat", "flat2"], "looped": ["flat"] })";
    for (const char* name : {"flat", "flat2"})
        std::ofstream(content / "levels" / (std::string(name) + ".json")) << R"({ "track": [[0, 0, 0], [0, 0, 400]] })";
    return content.string();
}

TEST(PlayerRun, TappingTheStartAreaAndHoldingSendsThePlayerDownTheTrack) {
    const auto dir = std::filesystem::temp_directory_path() / ("hd_player_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::AppOptions o;
    o.headless = true;
    o.frames = 900;
    o.seed = 11;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.dumpFile = (dir / "dump.json").string();
    o.scriptFile = std::string(HD_SCENARIO_DIR) + "/scripts/tap_and_hold.json";
    const std::string contentBefore = engine::Application::contentDir();
    engine::Application::contentDir() = FlatContent(dir);
    engine::App::OnFrameEnd.Add(&NoteHalfWay);
    const int rc = engine::App::Run(o, game::MakeGame());
    engine::App::OnFrameEnd.Remove(&NoteHalfWay);
    engine::Application::contentDir() = contentBefore;
    ASSERT_EQ(rc, 0);
    engine::Prefs::Reset();
    std::ifstream in(o.dumpFile);
    ASSERT_TRUE(in.good());
    const nlohmann::json dump = nlohmann::json::parse(in);
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(dump.contains("player")) << dump.dump(1);
    const auto& hooks = dump["gameManager"]["hooks"];
    ASSERT_NE(std::find(hooks.begin(), hooks.end(), "OnLevelBegin"), hooks.end()) << dump["gameManager"].dump();
    const auto& player = dump["player"];
    EXPECT_EQ(player["state"], "alive");
    EXPECT_EQ(player["flags"]["MovementEnabled"], true);
    EXPECT_EQ(player["touch"]["IsDragging"], true); // still held
    EXPECT_GT(gHalfWay, 5.0f);
    // Seven and a half seconds more of running at ground speed.
    EXPECT_NEAR(player["distanceFromStart"].get<float>() - gHalfWay, 7.5f * player["speed"]["ForwardSpeed"].get<float>(),
                1.0f);
    // The one starting balloon was spent on the hold; the label says so.
    EXPECT_EQ(dump["balloon"]["Amount"], 0.0f);
    EXPECT_EQ(dump["balloon"]["label"], "0");
    EXPECT_EQ(dump["sensors"]["IsGrounded"], true);
}

} // namespace
