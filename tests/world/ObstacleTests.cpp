/*
 * Plays an empty level, puts one obstacle at the feet of the player or a rival, or far down the
 * track, runs a number of frames and checks what changed. A frame is a sixtieth of a second, so
 * frame counts stand for times: 30 are half a second. Ground hazards share one manager, which
 * holds the number touched and the pulse clock, so their effects depend on each other. The flag
 * for the new level set must be stored before the level is played, and settings on a placed
 * obstacle before the next frame.
 */
#include <cmath>

#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"
#include "screens/LevelFailedDialog.h"
#include "world/Obstacles.h"

namespace {

using game::VibrationType;

class ObstacleTest : public test::WorldFixture {
protected:
    float FeetSpeed() const { return player_->Animator->GetFloat("feetSpeedMultiplier", 1.0f); }
    // The dialog counts as shown as soon as one exists in the world.
    bool FailDialogShown() const { return world_->FindObjectOfType<game::LevelFailedDialog>() != nullptr; }
};

TEST_F(ObstacleTest, OverlappingGroundHazardsKeepTheFeetFastUntilBothAreLeft) {
    PlayEmptyLevel();
    EXPECT_EQ(FeetSpeed(), 1.0f);
    engine::Object* lava = Place("Lava", Feet(player_));
    Frames(3);
    EXPECT_EQ(FeetSpeed(), 2.0f);
    engine::Object* saw = Place("Saw", Feet(player_));
    Frames(3);
    // Both hazards are counted. Leaving one brings the count from 2 to 1 and the speed stays up;
    // only at 0 do the feet slow down.
    EXPECT_EQ(game::GroundObstacleMgr::Instance()->TouchedObstacles, 2);
    MoveAway(lava);
    Frames(3);
    EXPECT_EQ(FeetSpeed(), 2.0f) << "still on the saw";
    MoveAway(saw);
    Frames(3);
    EXPECT_EQ(FeetSpeed(), 1.0f);
    EXPECT_EQ(game::GroundObstacleMgr::Instance()->TouchedObstacles, 0);
}

// The pulse delay follows the level set; 1.2 s in lava beats once per delay passed.
struct PulseCase {
    bool newLevels;
    float delay;
    int pulses;
};
class GroundHazardPulseTest : public ObstacleTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(GroundHazardPulseTest, StandingInLavaForOnePointTwoSeconds) {
    const PulseCase c = GetParam();
    game::Storage::AB_34_NewLevels.Set(c.newLevels);
    PlayEmptyLevel();
    EXPECT_FLOAT_EQ(game::GroundObstacleMgr::Instance()->Delay, c.delay);
    engine::Object* lava = Place("Lava", Feet(player_));
    // One frame lets the contact register. The recorded pulses are cleared after it, so that only
    // those from the measured 1.2 s are counted.
    Frames(1);
    ASSERT_EQ(game::GroundObstacleMgr::Instance()->TouchedObstacles, 1);
    game::VibrationMgr::ClearRecorded();
    Frames(72); // 1.2 s
    MoveAway(lava);
    // A further second away from the lava must add no pulse.
    Frames(60);
    EXPECT_EQ(Pulses(VibrationType::LightImpact), c.pulses);
}

// 1.2 / 0.5 is 2.4, so two delays pass; 1.2 / 0.75 is 1.6, so only one does.
INSTANTIATE_TEST_SUITE_P(Delays, GroundHazardPulseTest,
                         ::testing::Values(PulseCase{false, 0.5f, 2}, PulseCase{true, 0.75f, 1}));

TEST_F(ObstacleTest, ThePulseClockKeepsItsPhaseFromOneHazardToTheNext) {
    game::Storage::AB_34_NewLevels.Set(false); // 0.5 s
    PlayEmptyLevel();
    engine::Object* lava = Place("Lava", Feet(player_));
    Frames(1);
    Frames(24); // 0.4 s: no pulse yet
    MoveAway(lava);
    // Half a second off the hazard, as long as a whole delay, must neither advance the clock nor
    // reset it.
    Frames(30);
    EXPECT_EQ(Pulses(VibrationType::LightImpact), 0);
    const float carried = game::GroundObstacleMgr::Instance()->timer;
    EXPECT_NEAR(carried, 0.4f, 0.05f);
    // A different kind of hazard shows that the clock belongs to the manager: 0.4 + 0.15 = 0.55 s
    // passes the 0.5 s delay, while a fresh clock would stand at 0.15.
    Place("FanGround", Feet(player_));
    Frames(1);
    Frames(9); // 0.15 s more: past the delay only because the phase carried over
    EXPECT_EQ(Pulses(VibrationType::LightImpact), 1);
}

TEST_F(ObstacleTest, ALevelLoadClearsTheHazardCountAndTheFeet) {
    PlayEmptyLevel();
    Place("Lava", Feet(player_));
    Frames(3);
    game::GroundObstacleMgr* m = game::GroundObstacleMgr::Instance();
    // Set by hand, so that the reset to zero can be seen whatever the three frames left in it.
    m->timer = 0.3f;
    // The event is raised without loading anything. The lava is still underfoot, but no frame runs
    // before the checks, so it cannot be counted again.
    game::GMgr::OnLevelLoaded.Raise();
    EXPECT_EQ(m->TouchedObstacles, 0);
    EXPECT_EQ(m->timer, 0.0f);
    EXPECT_EQ(FeetSpeed(), 1.0f);
}

TEST_F(ObstacleTest, ADeathObstacleKillsThePlayerOnceAndThenSparesARival) {
    PlayEmptyLevel(3);
    game::EnemyController* rival = Rival(0);
    rival->MovementEnabled = true;
    // The two offsets add up to 0.4 below the feet, the same depth as is used for the rivals.
    engine::Object* mine = Place("DeathObstacle", Feet(player_) - glm::vec3(0, 1.2f, 0) + glm::vec3(0, 0.8f, 0));
    Frames(3);
    EXPECT_TRUE(player_->IsDead);
    EXPECT_TRUE(mine->GetComponent<game::DeathObstacle>()->Activated());
    // The player's death ended the level, which stops the rivals too; set this one
    // going again to see that the spent obstacle leaves it alone.
    rival->MovementEnabled = true;
    mine->transform()->SetPosition(Feet(rival) - glm::vec3(0, 0.4f, 0));
    Frames(3);
    EXPECT_TRUE(rival->MovementEnabled) << "a spent obstacle ignores everyone";
}

TEST_F(ObstacleTest, AFreshDeathObstacleStopsARivalAndStaysArmedForThePlayer) {
    PlayEmptyLevel(3);
    game::EnemyController* rival = Rival(0);
    rival->MovementEnabled = true;
    engine::Object* mine = Place("DeathObstacle", Feet(rival) - glm::vec3(0, 0.4f, 0));
    // A rival is stopped without using the obstacle up, the reverse of the test above, where the
    // player's death spends it.
    Frames(3);
    EXPECT_FALSE(rival->MovementEnabled);
    EXPECT_FALSE(mine->GetComponent<game::DeathObstacle>()->Activated());
    EXPECT_FALSE(player_->IsDead);
}

TEST_F(ObstacleTest, ADeathZoneFailsTheLevelAndDropsThePlayerButNotARival) {
    PlayEmptyLevel(3);
    game::EnemyController* rival = Rival(0);
    rival->MovementEnabled = true;
    // The rival goes first, while no failure has been recorded. After the player's turn the count
    // could no longer show that the rival caused none.
    engine::Object* pit = Place("DeathZone", Feet(rival) + glm::vec3(0, 3, 0));
    Frames(3);
    EXPECT_TRUE(rival->MovementEnabled);
    EXPECT_EQ(CountHook("OnLevelFail"), 0u);

    // The fall is measured on the animated model's own transform, taken before the pit is moved
    // under the player.
    engine::Transform* model = player_->Animator->transform();
    const float y = model->Position().y;
    pit->transform()->SetPosition(Feet(player_) + glm::vec3(0, 3, 0));
    Frames(3);
    EXPECT_TRUE(player_->Animator->GetBool("Falling"));
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_FALSE(FailDialogShown());
    // 80 frames are about 1.33 s, past both times, so the model must have come to rest at exactly
    // the fall depth.
    Frames(80); // the fall takes 1.25 s, the fail dialog waits 1 s
    EXPECT_TRUE(FailDialogShown());
    EXPECT_NEAR(model->Position().y, y - game::DeathZone::kFallDepth, 0.01f);
}

// Doors switch every Interval from the first frame; a long frame owes several switches.
// (A frame is at most a third of a second, so these doors are quick.)
struct DoorCase {
    float frame;     // the one long frame, in Intervals
    bool left;       // the state after it
    // One more than the whole Intervals in the frame. The left state follows from it: true after
    // an odd number of switches, false after an even one.
    int switches;    // including the first one before the first frame
};
class DoorTest : public ObstacleTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorTest, OneLongFrame) {
    const DoorCase c = GetParam();
    PlayEmptyLevel();
    auto* doors = Place("Doors", {0, 0, 150})->GetComponent<game::Doors>();
    doors->Interval = 0.1f;
    // Steps the world directly, because the test needs a single frame of a chosen length and not
    // several normal ones.
    world_->Step(c.frame * doors->Interval);
    EXPECT_EQ(doors->Left, c.left);
    EXPECT_EQ(doors->Switches(), c.switches);
    // Only the remainder is carried on. Time left at a whole Interval or more would mean that a
    // switch was still owed.
    EXPECT_GE(doors->time, 0.0f);
    EXPECT_LT(doors->time, doors->Interval);
}

// The longest case asks for 0.35 s. Even cut to a third of a second it holds three whole
// Intervals, which with the first switch makes four.
INSTANTIATE_TEST_SUITE_P(Frames, DoorTest,
                         ::testing::Values(DoorCase{0.5f, true, 1}, DoorCase{1.2f, false, 2}, DoorCase{2.1f, true, 3},
                                           DoorCase{3.5f, false, 4}));

TEST_F(ObstacleTest, ADoorwayLetsRacersThroughHalfASecondAfterOpeningAndBlocksOncePastOnePointThree) {
    PlayEmptyLevel();
    auto* doors = Place("Doors", {0, 0, 150})->GetComponent<game::Doors>();
    Frames(1); // the left pair starts opening
    EXPECT_TRUE(doors->LeftCollider->Enabled());
    Frames(30); // 0.5 s
    EXPECT_FALSE(doors->LeftCollider->Enabled());
    // Switched off by hand, so that it can be seen coming back on: still off at 1.0 s, on again at
    // 1.4 s.
    doors->RightCollider->SetEnabled(false);
    Frames(30); // 1.0 s
    EXPECT_FALSE(doors->RightCollider->Enabled());
    Frames(24); // 1.4 s
    EXPECT_TRUE(doors->RightCollider->Enabled());
}

// A mover moves only in the new-levels set, along its direction and back.
struct MoverCase {
    game::MoveLinear::Direction dir;
    // Unit vector of the expected motion; the test scales it by the mover's own height.
    glm::vec3 way;
};
class MoverTest : public ObstacleTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(MoverTest, MovesItsHeightAlongItsDirectionInOneDuration) {
    game::Storage::AB_34_NewLevels.Set(true);
    PlayEmptyLevel();
    engine::Object* o = Place("MovingWall", {0, 0, 150});
    auto* m = o->GetComponent<game::MoveLinear>();
    m->dir = GetParam().dir;
    const glm::vec3 start = o->transform()->Position();
    // One duration in frames plus one to spare. Many more would catch the mover on its way back.
    for (int i = 0; i < static_cast<int>(std::round(m->duration * 60.0f)) + 1; ++i) Frames(1);
    const glm::vec3 moved = o->transform()->Position() - start;
    // The whole offset is compared, so drift along another axis fails as well as a wrong distance.
    EXPECT_NEAR(glm::length(moved - GetParam().way * m->movementHeight), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Directions, MoverTest,
                         ::testing::Values(MoverCase{game::MoveLinear::Direction::Up, {0, 1, 0}},
                                           MoverCase{game::MoveLinear::Direction::Left, {-1, 0, 0}},
                                           MoverCase{game::MoveLinear::Direction::Right, {1, 0, 0}},
                                           MoverCase{game::MoveLinear::Direction::Forward, {0, 0, 1}},
                                           MoverCase{game::MoveLinear::Direction::Backward, {0, 0, -1}}));

TEST_F(ObstacleTest, AMoverStaysStillWithoutTheNewLevels) {
    game::Storage::AB_34_NewLevels.Set(false);
    PlayEmptyLevel();
    engine::Object* o = Place("MovingWall", {0, 0, 150});
    const glm::vec3 start = o->transform()->Position();
    Frames(120);
    EXPECT_EQ(o->transform()->Position(), start);
}

TEST_F(ObstacleTest, ASpikedPoleSweepsFromMinusThreeToPlusThreeInTwoSeconds) {
    PlayEmptyLevel();
    engine::Object* pole = Place("SpikedPole", {1, 0, 150});
    Frames(1);
    // The pole was placed at x = 1 but starts from -3: the sweep uses fixed x positions, not
    // offsets from where it stands.
    EXPECT_NEAR(pole->transform()->Position().x, -3.0f, 0.1f);
    Frames(120);
    EXPECT_NEAR(pole->transform()->Position().x, 3.0f, 0.05f);
    EXPECT_EQ(pole->transform()->Position().z, 150.0f);

    auto* still = Place("SpikedPole", {1, 0, 160});
    // Turned off before its first frame, so the pole never jumps to the start of the sweep and
    // keeps its x of 1.
    still->GetComponent<game::SpikedPoleObstacle>()->MovementEnabled = false;
    Frames(30);
    EXPECT_EQ(still->transform()->Position().x, 1.0f);
}

TEST_F(ObstacleTest, ASpikedPoleFailsTheLevelAndShowsTheDialogTwoSecondsLater) {
    PlayEmptyLevel();
    auto* pole = Place("SpikedPole", Feet(player_));
    // Keeps the pole at the player's feet; a moving one would jump to x = -3 on its first frame.
    pole->GetComponent<game::SpikedPoleObstacle>()->MovementEnabled = false;
    Frames(3);
    EXPECT_TRUE(player_->Animator->GetBool("FallingBackwards"));
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    // With the first 3 frames this is about 1.7 s, short of the two seconds; 40 more make about
    // 2.4 s.
    Frames(100);
    EXPECT_FALSE(FailDialogShown());
    Frames(40);
    EXPECT_TRUE(FailDialogShown());
}

TEST_F(ObstacleTest, TheFaderFadesAnObstacleAsTheCameraComesAndRestoresItOnLevelBegin) {
    PlayEmptyLevel();
    engine::Object* wall = Place("Wall", {0, 0, 150});
    auto* hider = wall->GetComponent<game::ObstacleHider>();
    Frames(2);
    // The alpha below is read from the first renderer, which must exist.
    ASSERT_FALSE(hider->renderers.empty());
    auto alpha = [&] { return hider->renderers.front()->MainColor().a; };
    EXPECT_EQ(alpha(), 1.0f) << "far ahead of the camera";
    wall->transform()->SetPosition({0, 0, 0}); // the camera is within 6 of it
    Frames(9);                                 // 0.15 s: half way
    EXPECT_NEAR(alpha(), 0.5f, 0.1f);
    // 21 frames in all are 0.35 s, past the full fade of 0.3 s, so the alpha must rest at exactly
    // 0.
    Frames(12);
    EXPECT_EQ(alpha(), 0.0f);
    // No frame runs after the event, so the obstacle must be restored at once and not faded back
    // in.
    game::GMgr::OnLevelBegin.Raise();
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(ObstacleTest, AJumpPadBouncesItsPlatformAndLaunchesThePlayer) {
    PlayEmptyLevel();
    engine::Object* pad = Place("JumpPad", Feet(player_));
    auto* jp = pad->GetComponent<game::JumpPadObstacle>();
    // The resting values are taken before any frame runs, because platform, spring and player are
    // all checked by how far they moved.
    const float platformY = jp->JumpPlatform->Position().y;
    const float springZ = jp->Spring->LocalScale().z;
    const float playerY = player_->transform()->Position().y;
    Frames(40);
    EXPECT_NEAR(jp->JumpPlatform->Position().y, platformY + 2.0f, 0.01f);
    EXPECT_NEAR(jp->Spring->LocalScale().z, springZ + 95.0f, 0.01f);
    EXPECT_GT(player_->transform()->Position().y, playerY + 5.0f);
}

} // namespace
