#include "rivals/RivalFixture.h"

#include "rivals/EnemyGroundChecker.h"

namespace test {
namespace {

using RivalController = RivalFixture;

// One frame's run of a rival on the ground, at its own speed.
float GroundStep(const game::EnemyController& r) {
    return r.ForwardSpeed * (1.0f / 60.0f) * r.IncrementalSpeedMultiplier;
}

TEST_F(RivalController, FallingFarBehindPullsTheRivalUpToJustBehindThePlayer) {
    struct Case {
        const char* name;
        float behind; // player's distance minus the rival's
        bool pulled;
    };
    const Case cases[] = {
        {"12 behind", 12.0f, true},
        {"just over the gap", 5.5f, true},
        {"4 behind", 4.0f, false},
        {"3 ahead", -3.0f, false},
        {"30 ahead", -30.0f, false},
    };
    StartRace(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::EnemyController& r = Rival(0);
        r.splineController->SetAbsolutePosition(Distance() - c.behind);
        r.nextTeleportToPlayerCheckTime = 0;
        const float before = RivalDistance(0);
        Frames(1);
        const float expected = c.pulled ? Distance() - game::EnemyController::kCatchUpGap : before;
        EXPECT_NEAR(RivalDistance(0), expected + GroundStep(r), 1e-3f);
    }
}

TEST_F(RivalController, AfterACheckTheRivalIsLeftToFallBehindForFourSeconds) {
    StartRace(0.0f);
    game::EnemyController& r = Rival(0);
    r.nextTeleportToPlayerCheckTime = 0;
    Frames(1);
    r.splineController->SetAbsolutePosition(Distance() - 12.0f);
    const int frames = Until([&] { return Distance() - RivalDistance(0) < 6.0f; }, 400);
    // Four seconds at 60 frames, give or take the frame the check falls in.
    EXPECT_NEAR(frames, 240, 2);
}

TEST_F(RivalController, ABoostedPlayerIsNotChasedUntilTheBoostEnds) {
    StartRace(0.0f);
    game::EnemyController& r = Rival(0);
    r.splineController->SetAbsolutePosition(Distance() - 12.0f);
    r.nextTeleportToPlayerCheckTime = 0;
    player_->ActivateLightningBolt();
    Until([&] { return player_->LightningBoltSpeedMultiplier < 1.1f; }, 200);
    EXPECT_GT(Distance() - RivalDistance(0), 12.0f) << "pulled up while the player was boosted";
    Frames(1);
    EXPECT_NEAR(Distance() - RivalDistance(0), game::EnemyController::kCatchUpGap - GroundStep(r), 1e-3f);
}

TEST_F(RivalController, AWallStunsARivalWithBalloonAndPopsOneWithout) {
    StartRace(0.0f, 5.0f);
    game::EnemyController& popped = Rival(0);
    game::EnemyController& stunned = Rival(1);
    popped.enemyPumpController->SetAmount(0.05f);
    stunned.enemyPumpController->SetAmount(1.0f);
    // A wall in each rival's lane only; the player's lane stays clear.
    for (int i = 0; i < 2; ++i)
        AddBlock("RivalWall", {kRivalLaneX[i], 1.5f, RivalDistance(i) + 3.25f}, {2.0f, 3.0f, 0.5f});
    Until([&] { return popped.IsDead && stunned.IsStunned; }, 120);
    EXPECT_TRUE(popped.IsDead);
    EXPECT_FALSE(popped.MovementEnabled);
    EXPECT_FALSE(popped.mainBalloon->ActiveSelf());
    EXPECT_TRUE(popped.Animator->GetBool("SadIdle"));
    EXPECT_TRUE(stunned.IsStunned);
    EXPECT_FALSE(stunned.IsDead);
    EXPECT_TRUE(stunned.mainBalloon->ActiveSelf());
    Frames(90);
    // A rival's fate never touches the level: it runs on, the player with it.
    EXPECT_TRUE(gm_->Game_Running);
    EXPECT_EQ(CountHook("OnLevelFail"), 0u);
    EXPECT_TRUE(player_->MovementEnabled);
    EXPECT_FALSE(player_->IsDead);
    // Back against the wall it is only thrown back again: still alive, still racing.
    EXPECT_FALSE(stunned.IsDead);
    EXPECT_TRUE(stunned.MovementEnabled);
    // The popped rival dropped onto the road it stood on.
    EXPECT_NEAR(popped.transform()->Position().y, 0.0f, 0.05f);
}

TEST_F(RivalController, ThePassiveIncomeUpgradeSpeedsRivalsUpALittleLessThanThePlayer) {
    struct Case {
        int upgrades;
        float rival;
        float player;
    };
    const Case cases[] = {{0, 1.0f, 1.0f}, {3, 1.06f, 1.105f}, {4, 1.092f, 1.14f}, {10, 1.14f, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrades);
        game::Storage::PassiveIncomeTotal.SetValue(c.upgrades);
        Load();
        EXPECT_NEAR(Rival(0).IncrementalSpeedMultiplier, c.rival, 1e-5f);
        EXPECT_NEAR(Rival(1).IncrementalSpeedMultiplier, c.rival, 1e-5f);
        EXPECT_NEAR(player_->IncrementalSpeedMultiplier, c.player, 1e-5f);
    }
    // And the multiplier is what the rival actually runs at.
    StartRace(0.0f);
    const float before = RivalDistance(0);
    Frames(60);
    EXPECT_NEAR(RivalDistance(0) - before, Rival(0).ForwardSpeed * 1.14f, 0.05f);
}

TEST_F(RivalController, HoldingRisesAndSpendsTheBalloonReleasingSinksBackToTheRoad) {
    StartRace(1.0f);
    game::EnemyController& r = Rival(0);
    r.TOUCH_DOWN = true;
    r.TOUCH_DRAGGING = true;
    Frames(30);
    EXPECT_NEAR(r.HeightOverTrack(), 0.5f * r.flySpeedUp, 0.2f);
    // Half a second below a fill of 1 spends 0.8 a second.
    EXPECT_NEAR(r.Fill(), 0.6f, 0.02f);
    EXPECT_GT(RivalDistance(1), RivalDistance(0)) << "the rival on the ground runs faster than the one in the air";
    r.TOUCH_DRAGGING = false;
    r.TOUCH_DOWN = false;
    r.OnLeavingGround();
    Until([&] { return r.enemyGroundChecker->IsGrounded; }, 240);
    EXPECT_TRUE(r.enemyGroundChecker->IsGrounded);
    EXPECT_LT(r.HeightOverTrack(), 0.3f);
    EXPECT_EQ(Rival(1).HeightOverTrack(), 0.0f);
}

// A level loaded over a running one (a developer key's dialog leads to the next level
// without the end of this one): the rivals wait at the start line, their press let go.
TEST_F(RivalController, ALevelLoadedOverARunningOneHoldsTheRivalsAtTheStart) {
    StartRace(5.0f);
    game::EnemyController& r = Rival(0);
    r.TOUCH_DOWN = true;
    r.TOUCH_DRAGGING = true;
    Frames(10);
    Load();
    EXPECT_FALSE(r.MovementEnabled);
    EXPECT_FALSE(r.TOUCH_DRAGGING);
    const float d = RivalDistance(0);
    Frames(60);
    EXPECT_FLOAT_EQ(RivalDistance(0), d);
    gm_->BeginLevel();
    Frames(30);
    EXPECT_GT(RivalDistance(0), d);
    EXPECT_LT(r.HeightOverTrack(), 0.3f) << "the held press of the last level lifts the rival";
}

TEST_F(RivalController, EachRivalHearsOnlyItsOwnGroundSensor) {
    StartRace(0.0f);
    // Rival 0 leaves the ground: its sink ramp starts, the other's does not.
    Rival(0)._flySpeedDownActual = -1;
    Rival(1)._flySpeedDownActual = -1;
    Rival(0).enemyGroundChecker->OnLeavingGround.Raise();
    EXPECT_EQ(Rival(0)._flySpeedDownActual, 0.0f);
    EXPECT_EQ(Rival(1)._flySpeedDownActual, -1.0f);
}

TEST_F(RivalController, ALevelLoadGivesADeadRivalBackItsBalloonAndItsFeet) {
    StartRace(0.0f);
    Rival(0).DieEndGame();
    Frames(10);
    Load();
    EXPECT_FALSE(Rival(0).IsDead);
    EXPECT_TRUE(Rival(0).mainBalloon->ActiveSelf());
    EXPECT_TRUE(Rival(0).balloonLine->GetObject()->ActiveSelf());
    EXPECT_FALSE(Rival(0).Animator->GetBool("SadIdle"));
    EXPECT_TRUE(Rival(0).enemyGroundChecker->IsGrounded);
}

} // namespace
} // namespace test
