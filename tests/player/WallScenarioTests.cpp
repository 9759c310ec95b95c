// Short runs at a wall, driven only by scripted touches, as a player meets it.
#include "PlayerFixture.h"
#include "screens/LevelFailedDialog.h"

namespace {

using test::PlayerFixture;
using WallScenario = PlayerFixture;

// The wall's near face is 4.5 units ahead when the script starts: half a second of running.
constexpr float kWallAhead = 4.5f;
constexpr float kWallHeight = 1.2f;

TEST_F(WallScenario, HoldingTheTouchBeforeTheWallCarriesTheCharacterOverIt) {
    StartRunning(1.0f);
    AddWallAhead(kWallAhead, kWallHeight);
    const float wallEnd = Distance() + kWallAhead + 0.5f;
    Play(R"({"events": [
        {"time": 0.1, "type": "touch_down", "x": 0.5, "y": 0.4},
        {"time": 0.9, "type": "touch_up", "x": 0.5, "y": 0.4}]})",
         200);
    EXPECT_FALSE(player_->IsStunned);
    EXPECT_FALSE(player_->IsDead);
    EXPECT_GT(Distance(), wallEnd + 5.0f);
    EXPECT_TRUE(Grounded()); // landed beyond it
    EXPECT_EQ(CountHook("OnLevelFail"), 0u);
}

TEST_F(WallScenario, ReleasingTooEarlyDropsTheCharacterIntoTheWallAndStunsIt) {
    StartRunning(1.0f);
    AddWallAhead(kWallAhead, kWallHeight);
    const float start = Distance();
    bool stunned = false;
    engine::ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.Parse(R"({"events": [
        {"time": 0.02, "type": "touch_down", "x": 0.5, "y": 0.4},
        {"time": 0.1, "type": "touch_up", "x": 0.5, "y": 0.4}]})",
                             "early release", &error))
        << error;
    for (int f = 1; f <= 60 && !stunned; ++f) {
        script.Feed(f, f * kDt);
        Frames(1);
        stunned = player_->IsStunned;
    }
    EXPECT_TRUE(stunned);
    EXPECT_FALSE(player_->IsDead);
    Frames(10);
    EXPECT_LT(Distance(), start + kWallAhead); // thrown back from the wall
    EXPECT_EQ(CountHook("OnLevelFail"), 0u);
}

TEST_F(WallScenario, WithAnEmptyBalloonTheWallKillsAndTheLevelFails) {
    StartRunning(0.0f);
    AddWallAhead(kWallAhead, kWallHeight);
    Play(R"({"events": [
        {"time": 0.1, "type": "touch_down", "x": 0.5, "y": 0.4},
        {"time": 0.9, "type": "touch_up", "x": 0.5, "y": 0.4}]})",
         150);
    EXPECT_TRUE(player_->IsDead);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_FALSE(gm_->Game_Running);
    // The level-failed dialog has come up after its delay, and the character lies on the ground.
    EXPECT_NE(world_->FindObjectOfType<game::LevelFailedDialog>(true), nullptr);
    EXPECT_NEAR(player_->transform()->Position().y, 0.0f, 1e-3f);
}

} // namespace
