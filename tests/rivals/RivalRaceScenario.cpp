#include <algorithm>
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
#include "game/LevelMgr.h"
#include "startup/Boot.h"

namespace {

// heliumdash --headless --test-level level_02 (three racers) with the tap-and-hold
// script: once the level has begun both rivals run down the track, steered by the
// level's trigger pieces, and the dump shows them.
float gAtStart[2] = {-1, -1};
float gHighest[2] = {0, 0};
void NoteStart(int frame) {
    const game::LevelMgr* lm = game::LevelMgr::Instance();
    if (lm == nullptr || frame < 180) return;
    const game::EnemyController* r[2] = {lm->enemyController1.Get(), lm->enemyController2.Get()};
    for (int i = 0; i < 2; ++i) {
        if (frame == 180) gAtStart[i] = r[i]->Distance(); // three seconds in, just before the start is tapped
        gHighest[i] = std::max(gHighest[i], r[i]->HeightOverTrack());
    }
}

TEST(RivalRace, AfterTheStartBothRivalsRunDownTheTrack) {
    const auto dir = std::filesystem::temp_directory_path() / ("hd_rival_race_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The test program is not beside the game's content, so it names the folder.
    engine::Application::contentDir() = HD_SOURCE_DATA_DIR;
    const std::string data = (dir / "data").string();
    const std::string dumpFile = (dir / "dump.json").string();
    const std::string script = std::string(HD_SCRIPTS_DIR) + "/tap_and_hold.json";
    std::vector<std::string> args = {"heliumdash", "--headless", "--frames", "330", "--seed", "7",
                                     "--data-dir", data, "--dump", dumpFile, "--script", script,
                                     "--test-level", "level_02"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    engine::App::OnFrameEnd.Add(&NoteStart);
    const int rc = engine::App::Main(static_cast<int>(argv.size()), argv.data(), game::MakeGame());
    engine::App::OnFrameEnd.Remove(&NoteStart);
    engine::Prefs::Reset();
    ASSERT_EQ(rc, 0);
    std::ifstream in(dumpFile);
    ASSERT_TRUE(in.good());
    const nlohmann::json dump = nlohmann::json::parse(in);
    std::filesystem::remove_all(dir);

    ASSERT_EQ(dump["level"]["racers"].size(), 3u) << dump["level"].dump();
    const auto& rivals = dump["rivals"];
    ASSERT_EQ(rivals.size(), 2u) << dump.dump(1);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(rivals[i]["name"].get<std::string>());
        EXPECT_EQ(rivals[i]["active"], true);
        EXPECT_EQ(rivals[i]["alive"], true);
        ASSERT_GE(gAtStart[i], 0.0f);
        // Two and a half seconds of racing, up to the level's first wall: well down
        // the track, and lifted off the road by the level's first press.
        EXPECT_GT(rivals[i]["distance"].get<float>() - gAtStart[i], 15.0f);
        EXPECT_GT(gHighest[i], 0.3f);
        EXPECT_TRUE(rivals[i].contains("fill"));
        EXPECT_GE(rivals[i]["height"].get<float>(), -0.5f);
    }
}

} // namespace
