// Whole levels played through the real input path: a touch on the start area
// begins the level, held touches fly. Nothing here calls the game directly.
#include "WorldFixture.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "game/GMgr.h"
#include "screens/LevelFailedDialog.h"

namespace {

// Drives the racer by queued touches and measures progress as distance along the track. A queued
// touch needs a frame to be handled, so Press and Release have no effect until Frames or RunTo
// steps the world.
class WorldScenario : public test::WorldFixture {
protected:
    // A press and release in the middle of the screen, `frames` apart.
    void Tap(int frames = 1) {
        Press();
        Frames(frames);
        Release();
        Frames(1);
    }
    float Distance() const { return player_->splineController->absolutePosition; }
    void Press() { engine::Input::QueueTouchDown(0, Middle()); }
    void Release() { engine::Input::QueueTouchUp(0, Middle()); }
    static glm::vec2 Middle() { return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.4f}; }
    // Runs until the racer reaches `distance` (or the level ends); true when it did.
    bool RunTo(float distance, int maxFrames = 1200) {
        // The distance is tested before the level's end, so a racer that has already arrived
        // counts as a success even if the level ended in that same frame. The limit of 1200 frames
        // is 20 s at 60 a second.
        for (int i = 0; i < maxFrames && Distance() < distance; ++i) {
            if (CountHook("OnLevelEnd") > 0) return false;
            Frames(1);
            // A stun may be over before the run stops, so it is latched here. Only frames stepped
            // by RunTo are watched; a stun during a plain Frames call would not be noted.
            stunned_ = stunned_ || player_->IsStunned;
        }
        return Distance() >= distance;
    }
    bool stunned_ = false;
};

// A wall at 40 with three helium before it.
constexpr const char* kWallLevel = R"({ "track": [[0, 0, 0], [0, 0, 120]], "pieces": [
    { "template": "Helium", "distance": 16 }, { "template": "Helium", "distance": 19 },
    { "template": "Helium", "distance": 22 }, { "template": "Wall", "distance": 40 } ] })";

TEST_F(WorldScenario, HoldingBeforeAWallCarriesTheCharacterOverIt) {
    PlayLevel("scenario_wall_over", kWallLevel);
    Tap();
    ASSERT_TRUE(RunTo(34.0f));
    // The press comes at 34, past the last helium at 22 and 6 before the wall, and is held until
    // 40.5, just beyond it.
    Press();
    ASSERT_TRUE(RunTo(40.5f));
    Release();
    EXPECT_TRUE(RunTo(60.0f));
    EXPECT_FALSE(stunned_);
    EXPECT_FALSE(player_->IsDead);
}

TEST_F(WorldScenario, ReleasingTooEarlyStunsTheCharacterAtTheWall) {
    PlayLevel("scenario_wall_early", kWallLevel);
    Tap();
    ASSERT_TRUE(RunTo(26.0f));
    Press();
    RunTo(27.0f);
    Release();
    // The result is ignored because 45 lies behind the wall and should not be reached. The call
    // serves to run up to 300 frames while the stun is watched for.
    RunTo(45.0f, 300);
    EXPECT_TRUE(stunned_);
    EXPECT_FALSE(player_->IsDead);
    EXPECT_LT(Distance(), 40.0f) << "thrown back, never through";
}

TEST_F(WorldScenario, AnEmptyBalloonAtAWallKillsAndTheLevelFails) {
    PlayLevel("scenario_wall_empty", R"({ "track": [[0, 0, 0], [0, 0, 120]], "pieces": [
        { "template": "Wall", "distance": 30 } ] })");
    Tap();
    ASSERT_TRUE(RunTo(14.0f));
    Press(); // spends the little there is
    RunTo(18.0f);
    Release();
    // Makes sure the balloon really is near empty before the wall at 30; otherwise the death below
    // would prove nothing about an empty one.
    ASSERT_LT(Fill(), 0.1f);
    for (int i = 0; i < 300 && CountHook("OnLevelFail") == 0; ++i) Frames(1);
    EXPECT_TRUE(player_->IsDead);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    Frames(70);
    EXPECT_NE(world_->FindObjectOfType<game::LevelFailedDialog>(), nullptr);
}

TEST_F(WorldScenario, AGapWithADeathZoneFailsTheLevel) {
    PlayLevel("scenario_gap", R"({ "track": [[0, 0, 0], [0, 0, 120]], "gaps": [[30, 40]] })");
    Tap();
    ASSERT_EQ(CountHook("OnLevelBegin"), 1u);
    for (int i = 0; i < 600 && CountHook("OnLevelFail") == 0; ++i) Frames(1);
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_GT(Distance(), 30.0f);
    EXPECT_LT(Distance(), 40.0f) << "lost in the gap, not after it";
    EXPECT_LT(player_->transform()->Position().y, -1.0f);
}

TEST_F(WorldScenario, RunningThroughHeliumRaisesTheFill) {
    PlayLevel("scenario_helium", R"({ "track": [[0, 0, 0], [0, 0, 120]], "pieces": [
        { "template": "Helium", "distance": 20 }, { "template": "Helium", "distance": 24 } ] })");
    const float before = Fill();
    Tap();
    ASSERT_TRUE(RunTo(30.0f));
    EXPECT_EQ(game::GMgr::Instance()->CollectedHeliumThisRound, 2);
    // The smallest gain in the pickup tests is 0.0933, for a draw of 1.4, so two of them give
    // 0.1867 and clear the 0.18 asked for here.
    EXPECT_GT(Fill(), before + 2 * 0.09f);
}

TEST_F(WorldScenario, HoldingOverAGapCarriesTheCharacterAcross) {
    PlayLevel("scenario_flight", R"({ "track": [[0, 0, 0], [0, 0, 120]], "gaps": [[30, 38]], "pieces": [
        { "template": "Helium", "distance": 16 }, { "template": "Helium", "distance": 19 },
        { "template": "Helium", "distance": 22 } ] })");
    Tap();
    ASSERT_TRUE(RunTo(26.0f));
    // Up before the gap, and down again once over the far side.
    Press();
    // The touch is held from 26, 4 before the gap, to 34. The last 4 up to the far edge at 38 are
    // crossed with no finger down.
    RunTo(34.0f);
    Release();
    RunTo(60.0f);
    EXPECT_EQ(CountHook("OnLevelFail"), 0u);
    EXPECT_GT(Distance(), 59.0f);
}

} // namespace
