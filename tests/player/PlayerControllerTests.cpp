/*
 * Drives the player character through movement, tutorial, lifecycle and contact scenarios, one
 * fixed step at a time, and checks speeds, heights, fill and failure hooks. The suite names are
 * aliases of one fixture, which builds a new world with a straight track, a ground slab and an
 * in-memory save. A test normally loads and begins a level, queues touches or calls a contact
 * handler directly, then steps frames and compares distance or height before and after. Dividing a
 * one-frame difference by kDt gives units per second. Saved values must be written before the load
 * that reads them, and direct changes to the player come after it.
 */
#include <cmath>
#include <functional>

#include "PlayerFixture.h"
#include "engine/anim/Animator.h"
#include "game/LevelMgr.h"
#include "player/TutorialTrigger.h"
#include "screens/LevelFailedDialog.h"
#include "world/Obstacles.h"

namespace {

using test::PlayerFixture;
using PlayerMovement = PlayerFixture;

TEST_F(PlayerMovement, RisingSpendsFasterTheFullerTheBalloonAndStopsWhenItIsEmpty) {
    StartRunning(2.5f);
    Press();
    // The touch is only queued by Press, so this step takes it in and the loop measures nothing
    // but frames in which it is held.
    Frames(1);
    int frames = 0;
    // Counts the measured frames for each fill band. From 2.5, the bands last about 0.5/2.4, 1/1.6
    // and 1/0.8 seconds, or roughly 12, 37 and 75 frames, well under the 600 limit.
    int seen[3] = {};
    while (pump_->Amount() > 0 && frames < 600) {
        const float before = pump_->Amount();
        const float h = Height();
        const float d = Distance();
        Frames(1);
        ++frames;
        const float spent = (before - pump_->Amount()) / kDt;
        EXPECT_GT(Height(), h);
        EXPECT_NEAR((Distance() - d) / kDt, player_->ForwardSpeedInAir, 1e-2f);
        if (pump_->Amount() == 0) break; // the last step is cut off at empty
        // The rate follows the fill at the start of the step, even when the step crosses a band
        // edge: from 2.02 a frame spends 2.4/60 = 0.04 and ends at 1.98, still at the 2.4 rate.
        const float expected = before >= 2 ? 2.4f : before >= 1 ? 1.6f : 0.8f;
        EXPECT_NEAR(spent, expected, 1e-3f) << "at fill " << before;
        ++seen[before >= 2 ? 2 : before >= 1 ? 1 : 0];
    }
    EXPECT_EQ(pump_->Amount(), 0.0f);
    // Without this, a band that was skipped would leave its rate unchecked and the test would
    // still pass.
    for (int band = 0; band < 3; ++band) EXPECT_GT(seen[band], 0) << band;

    // Still held, but empty: it sinks and runs at ground speed.
    const float h = Height();
    const float d = Distance();
    Frames(1);
    EXPECT_LT(Height(), h);
    EXPECT_NEAR((Distance() - d) / kDt, player_->ForwardSpeed, 1e-2f);
    EXPECT_EQ(pump_->Amount(), 0.0f);
}

TEST_F(PlayerMovement, ATouchHeldFromTheStartLiftsOnlyAfterAFifthOfASecond) {
    // Start is used instead of StartRunning, whose 15 extra frames (0.25 s) would already run past
    // the delay being tested.
    Start(1.0f);
    const float h0 = Height();
    Press();
    Frames(11); // 0.18 s of level clock
    EXPECT_FLOAT_EQ(Height(), h0);
    EXPECT_FLOAT_EQ(pump_->Amount(), 1.0f);
    // The touch has already been registered here, so it is the lift that is held back and not the
    // input.
    EXPECT_TRUE(game::Controls::Instance()->IsDragging);
    // This makes 14 frames since the level began, or 0.233 s, just past the 0.2 s limit.
    Frames(3);
    EXPECT_GT(Height(), h0);
    EXPECT_LT(pump_->Amount(), 1.0f);
}

TEST_F(PlayerMovement, ReleasingInTheAirRestartsTheSinkFromRestAndRampsOverFourTenths) {
    StartRunning(5.0f);
    Press();
    Frames(30);
    ASSERT_FALSE(Grounded());
    ASSERT_FLOAT_EQ(player_->_flySpeedDownActual, player_->flySpeedDown); // the ramp of leaving the ground is done
    Release();
    Frames(1);
    const float first = player_->_flySpeedDownActual;
    // One frame is 1/24 of a 0.4 s ramp, so the sink speed must have dropped far below the full
    // value it held just before the release.
    EXPECT_LT(first, player_->flySpeedDown * 0.2f);
    Frames(10);
    EXPECT_GT(player_->_flySpeedDownActual, first);
    EXPECT_LT(player_->_flySpeedDownActual, player_->flySpeedDown);
    // With the 1 and 10 frames before, this makes 25 frames or 0.417 s, so the ramp has reached
    // its end.
    Frames(14);
    EXPECT_FLOAT_EQ(player_->_flySpeedDownActual, player_->flySpeedDown);
    // Sinking is what it ramps: the character is coming down.
    const float h = Height();
    Frames(1);
    EXPECT_NEAR(h - Height(), player_->flySpeedDown * kDt, 1e-4f);
}

TEST_F(PlayerMovement, AWallStunsFromATenthOfFillAndKillsBelowIt) {
    struct Case {
        float fill;
        bool dies;
    };
    // The two fills sit on either side of the limit, and 0.1 itself must still survive.
    for (const Case c : {Case{0.09f, true}, Case{0.1f, false}}) {
        SCOPED_TRACE(c.fill);
        // The framework calls SetUp once per test, so each case rebuilds the world by hand. That
        // also clears the hook history and removes the wall of the case before.
        TearDown();
        SetUp();
        StartRunning(c.fill);
        // Must come after StartRunning, because the level load sets this multiplier from the saved
        // upgrades and would overwrite it.
        player_->IncrementalSpeedMultiplier = 1.2f;
        AddWallAhead(3.0f, 2.0f);
        Until([&] { return player_->IsStunned || player_->IsDead; });
        if (c.dies) {
            EXPECT_TRUE(player_->IsDead);
            EXPECT_FALSE(player_->IsStunned);
            EXPECT_FALSE(player_->MovementEnabled);
            EXPECT_EQ(CountHook("OnLevelFail"), 1u);
            EXPECT_FALSE(player_->mainBalloon->ActiveSelf());
            // Dead is dead: the wall still in reach fails nothing more.
            player_->OnFrontGroundCollision();
            // Seventy frames are about 1.17 s, which gives the level-failed dialog time to appear
            // and a second failure time to show up in the count.
            Frames(70);
            EXPECT_EQ(CountHook("OnLevelFail"), 1u);
            EXPECT_NE(world_->FindObjectOfType<game::LevelFailedDialog>(true), nullptr);
            continue;
        }
        // Thrown back at 20 times the multipliers...
        const float stunnedAt = engine::Time::GameTime();
        float d = Distance();
        Frames(1);
        const float back = (Distance() - d) / kDt;
        // With the 1.2 multiplier the first frame must lie between -24 and -21.6 units per second;
        // the slack below 20 times allows for the speed already easing off within that frame.
        EXPECT_LT(back, -18.0f * 1.2f);
        EXPECT_GE(back, -20.0f * 1.2f - 1e-3f);
        // ... turning into a slow forward run within the second ...
        Until([&] { return engine::Time::GameTime() - stunnedAt >= 0.9f; });
        ASSERT_TRUE(player_->IsStunned);
        d = Distance();
        Frames(1);
        const float late = (Distance() - d) / kDt;
        EXPECT_GT(late, 0.0f);
        // The upper limit is 5 * 1.2 = 6 units per second, still moving forward while the stun
        // lasts.
        EXPECT_LE(late, 5.0f * 1.2f + 1e-3f);
        // ... then back to the normal speed.
        Until([&] { return engine::Time::GameTime() - stunnedAt >= 1.0f + kDt; });
        EXPECT_FALSE(player_->IsStunned);
        EXPECT_FALSE(player_->IsDead);
        d = Distance();
        Frames(1);
        EXPECT_NEAR((Distance() - d) / kDt, player_->ForwardSpeed * 1.2f, 1e-2f);
        EXPECT_EQ(CountHook("OnLevelFail"), 0u);
    }
}

TEST(PlayerSpeed, PassiveIncomeUpgradesRaiseTheRunningSpeed) {
    struct Case {
        int bought;
        float factor;
    };
    // Each upgrade adds 3.5 percent, so 3 give 1.105 and 4 give 1.14. Ten would give 1.35 at that
    // rate, but the expected factor stops at 1.2.
    for (const Case c : {Case{0, 1.0f}, Case{1, 1.035f}, Case{3, 1.105f}, Case{4, 1.14f}, Case{10, 1.2f}})
        EXPECT_NEAR(game::PlayerController::IncrementalSpeedFor(c.bought), c.factor, 1e-5f) << c.bought;
}

// A run that leaves the world fails the level: run off the track's end with no finish
// reached, or sunk below every floor (a start under the road). A run on the road
// goes on.
TEST_F(PlayerMovement, ARunThatLeavesTheWorldFailsTheLevel) {
    struct Case {
        const char* name;
        float from;      // along the track
        float height;    // over the track
        bool withGround; // the road's slab
        bool fails;
    };
    // The track is 300 units long, so a start at 290 leaves 10 units to run. The slab reaches to z
    // = 305, a little beyond the track's end.
    for (const Case c : {Case{"on the road", kStart, 0.0f, true, false}, Case{"off the track's end", 290.0f, 0.0f, true, true},
                         Case{"far under the road", kStart, -20.0f, true, true}, Case{"no road at all", kStart, 0.0f, false, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.withGround) {
            world_->DestroyImmediate(ground_);
            // Brings the physics side up to date with the removed slab before the first ground
            // check of the run.
            engine::Physics::SyncTransforms();
        }
        StartRunning(0.5f);
        // The character is moved only once the level is running, since the load and the start come
        // first in StartRunning.
        follower_->SetAbsolutePosition(c.from);
        glm::vec3 local = player_->transform()->LocalPosition();
        local.y = c.height;
        player_->transform()->SetLocalPosition(local);
        // Allows up to 12 s. The failing cases stop at the death, while the case on the road has
        // to last the whole time without one.
        Until([&] { return player_->IsDead; }, 60 * 12);
        EXPECT_EQ(player_->IsDead, c.fails);
        EXPECT_EQ(CountHook("OnLevelFail"), c.fails ? 1u : 0u);
    }
}

TEST_F(PlayerMovement, TheLevelLoadAppliesThePassiveIncomeBonus) {
    // Has to be stored before StartRunning, whose load turns it into the speed multiplier.
    game::Storage::PassiveIncomeTotal.SetValue(10);
    StartRunning(0.1f);
    EXPECT_FLOAT_EQ(player_->IncrementalSpeedMultiplier, 1.2f);
    const float d = Distance();
    // Sixty frames are one second, so the distance covered equals the speed itself.
    Frames(60);
    EXPECT_NEAR(Distance() - d, player_->ForwardSpeed * 1.2f, 1e-2f);
}

TEST_F(PlayerMovement, OnTheRunUpRisingIsFreeAndTheCharacterIsHeldUnderTheClamp) {
    // A level whose finish holds the run-up under y = 2.
    engine::Object* mgr = world_->CreateObject("LevelMgr");
    // The clamp is reached through LevelMgr's current level, then its finish, then the clamp
    // transform, so each link of that chain is built here.
    auto* levels = mgr->AddComponent<game::LevelMgr>();
    engine::Object* levelObject = world_->CreateObject("Level");
    auto* level = levelObject->AddComponent<game::Level>();
    engine::Object* finishObject = world_->CreateObject("Finish", levelObject->transform());
    level->finish = finishObject->AddComponent<game::AB52Finish>();
    engine::Object* clamp = world_->CreateObject("Clamp", finishObject->transform());
    clamp->transform()->SetPosition({0, 2, 0});
    level->finish->playerYPosClamp = clamp->transform();
    levels->CurrentLevel = level;

    StartRunning(3.0f);
    // Set by hand in place of running to a finish; from here on the rise must cost no fill.
    player_->IsRunningOnFinish = true;
    Press();
    // The rise can pass the clamp because the pull grows with the excess height: the two balance
    // at flySpeedUp / 10 above it.
    Until([&] { return player_->transform()->Position().y > 2.5f; }, 120);
    EXPECT_FLOAT_EQ(pump_->Amount(), 3.0f);
    for (int i = 0; i < 10; ++i) {
        const float y = player_->transform()->Position().y;
        Frames(1);
        // Each frame first removes 10/60 of the height above 2, then adds the lift. From 2.6 the
        // pull gives 2.5, and flySpeedUp / 60 is added to that.
        const float pulled = y - (y - 2.0f) * std::clamp(10.0f * kDt, 0.0f, 1.0f);
        EXPECT_NEAR(player_->transform()->Position().y, pulled + player_->flySpeedUp * kDt, 1e-4f);
    }
    EXPECT_FLOAT_EQ(pump_->Amount(), 3.0f);
}

using FlyTutorial = PlayerFixture;

TEST_F(FlyTutorial, OnTheFirstLevelTheCharacterWaitsForTheFirstTouch) {
    // Zero is the case in which the tutorial must hold the character; with 1 the same trigger must
    // leave it running.
    for (const int levelTotal : {0, 1}) {
        SCOPED_TRACE(levelTotal);
        TearDown();
        SetUp();
        game::Storage::LevelTotal.SetValue(levelTotal);
        StartRunning(1.0f);
        engine::Object* trigger = world_->CreateObject("TutorialTrigger");
        trigger->transform()->SetPosition({0, 1, Distance() + 2.0f});
        trigger->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* tutorial = trigger->AddComponent<game::TutorialTrigger>();
        // Half a second is enough to cover the 2 units to the trigger.
        Frames(30);
        EXPECT_EQ(tutorial->Activated, levelTotal == 0);
        EXPECT_EQ(player_->FlyTutorialActive, levelTotal == 0);
        EXPECT_EQ(ui_->flyTutorial->ActiveSelf(), levelTotal == 0);
        const float d = Distance();
        Frames(30);
        if (levelTotal != 0) {
            EXPECT_GT(Distance(), d);
            continue;
        }
        EXPECT_FLOAT_EQ(Distance(), d);
        Press();
        // A single frame must be enough to take the touch and close the tutorial; the movement is
        // checked a few frames later.
        Frames(1);
        EXPECT_FALSE(player_->FlyTutorialActive);
        EXPECT_FALSE(ui_->flyTutorial->ActiveSelf());
        Frames(5);
        EXPECT_GT(Distance(), d);
    }
}

using PlayerLifecycle = PlayerFixture;

TEST_F(PlayerLifecycle, ALoadedLevelStandsIdleUntilItBeginsAndALostOneResets) {
    Load();
    EXPECT_FALSE(player_->MovementEnabled);
    EXPECT_TRUE(player_->Animator->GetBool("Idle"));
    const float d = Distance();
    Frames(20);
    EXPECT_FLOAT_EQ(Distance(), d);

    gm_->BeginLevel();
    EXPECT_TRUE(player_->MovementEnabled);
    EXPECT_FALSE(player_->Animator->GetBool("Idle"));
    pump_->SetAmount(0);
    player_->DieEndGame();
    EXPECT_TRUE(player_->Animator->GetBool("SadIdle"));
    // The death lets go of the camera's target, and the load below has to attach it to the player
    // again.
    EXPECT_FALSE(player_->finishJumpVirtualCamera->Follow);

    Load();
    EXPECT_FALSE(player_->IsDead);
    EXPECT_TRUE(player_->mainBalloon->ActiveSelf());
    EXPECT_TRUE(player_->balloonLine->GetObject()->ActiveSelf());
    EXPECT_FALSE(player_->Animator->GetBool("SadIdle"));
    EXPECT_EQ(player_->finishJumpVirtualCamera->Follow.Get(), player_->transform());
    EXPECT_EQ(player_->mainVirtualCamera->Priority, 1);
}

// A lost try moves the character's model out of its place (the fall into a gap drops
// it out of sight, a pole knocks it back); the next load stands the whole character
// on the start line again, its body where the balloon's string hangs.
TEST_F(PlayerLifecycle, TheNextTryBringsBackTheWholeCharacterAfterAFallOrAKnockBack) {
    struct Loss {
        const char* name;
        std::function<void()> lose;
    };
    engine::Object* pit = world_->CreateObject("Pit");
    game::DeathZone* zone = pit->AddComponent<game::DeathZone>();
    // The player's own collider is handed to the zone directly, so the pit needs neither a
    // collider nor a place on the track.
    engine::Collider& body = *player_->GetComponent<engine::Collider>();
    const Loss losses[] = {
        {"gap", [&] {
             // Over the gap: no ground under the runner for a few frames first.
             engine::Transform* t = player_->transform();
             t->SetLocalPosition(t->LocalPosition() + glm::vec3(0, 3, 0));
             Frames(3);
             zone->OnTriggerEnter(body);
         }},
        {"spiked pole", [&] { player_->OnSpikedPoleContact(); }},
        {"wall with an empty balloon", [&] {
             pump_->SetAmount(0);
             player_->OnFrontGroundCollision();
         }},
    };
    engine::Transform* model = player_->Animator->transform();
    // Taken before the first loss and in local space, so it stays comparable wherever the
    // character stands along the track.
    const glm::vec3 rest = model->LocalPosition();
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        // The same world serves all the losses, as the reset done by the load is what is being
        // tested. This undoes the 3 units of height added by the gap case.
        player_->transform()->SetLocalPosition({0, 0, 0});
        StartRunning(1.0f);
        loss.lose();
        Frames(120); // the fall and the knock-back have played out
        // The hook history is not cleared between losses, so the count grows and only its being
        // above zero is checked.
        EXPECT_GT(CountHook("OnLevelFail"), 0u);

        Load(); // TRY AGAIN rebuilds the level
        EXPECT_NEAR(glm::distance(model->LocalPosition(), rest), 0.0f, 1e-4f);
        EXPECT_FALSE(player_->Animator->GetBool("Falling"));
        EXPECT_FALSE(player_->Animator->GetBool("Crouch")) << "crouched into the road on the start screen";
        EXPECT_TRUE(player_->bodyMeshRenderer->GetObject()->ActiveInHierarchy());
        EXPECT_TRUE(player_->bodyMeshRenderer->Enabled());
        // A movement left over from the lost try would pull the model away again during these
        // frames.
        Frames(30); // and it stays there on the start screen
        EXPECT_NEAR(glm::distance(model->LocalPosition(), rest), 0.0f, 1e-4f);
    }
}

// A level can be left without its end (the developer keys W and Q open the end dialogs
// over a running level): the next level still waits at its start screen for the tap.
TEST_F(PlayerLifecycle, ALevelLoadedOverARunningOneWaitsForItsStart) {
    StartRunning(1.0f);
    ASSERT_TRUE(player_->MovementEnabled);
    Load();
    EXPECT_FALSE(player_->MovementEnabled);
    const float d = Distance();
    Frames(60);
    EXPECT_FLOAT_EQ(Distance(), d);
    gm_->BeginLevel();
    Frames(30);
    EXPECT_GT(Distance(), d);
}

TEST_F(PlayerLifecycle, ALightningBoltBoostsTwoAndAHalfTimesAndFadesWithinASecond) {
    StartRunning(0.1f);
    player_->ActivateLightningBolt();
    EXPECT_FLOAT_EQ(player_->LightningBoltSpeedMultiplier, 2.5f);
    EXPECT_TRUE(player_->lightningBoltPS->IsPlaying());
    float d = Distance();
    Frames(1);
    // The boost starts fading at once, so the first frame is held to 2.3 times the speed and not
    // the full 2.5.
    EXPECT_GT((Distance() - d) / kDt, player_->ForwardSpeed * 2.3f);
    // Together with the frame before, this is 61 frames or 1.017 s, just past the end of the fade.
    Frames(60);
    EXPECT_FLOAT_EQ(player_->LightningBoltSpeedMultiplier, 1.0f);
    EXPECT_FALSE(player_->lightningBoltPS->IsPlaying());
    d = Distance();
    Frames(1);
    EXPECT_NEAR((Distance() - d) / kDt, player_->ForwardSpeed, 1e-2f);
}

} // namespace

namespace {

using PlayerContacts = test::PlayerFixture;

TEST_F(PlayerContacts, ASpikedPoleKnocksTheCharacterBackAndFailsTheLevelOnlyWhileItRuns) {
    StartRunning(1.0f);
    engine::Transform* model = player_->Animator->transform();
    const glm::vec3 before = model->Position();
    player_->OnSpikedPoleContact();
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_TRUE(player_->Animator->GetBool("FallingBackwards"));
    EXPECT_FALSE(player_->MovementEnabled); // the level's end stops the runner
    Frames(30);
    // World positions can be compared because the runner has stopped, so the 2 units come from the
    // knock-back alone.
    EXPECT_NEAR(model->Position().z - before.z, -2.0f, 1e-3f);
    // The level is over: another pole changes nothing.
    player_->OnSpikedPoleContact();
    EXPECT_EQ(CountHook("OnLevelFail"), 1u);
}

TEST_F(PlayerContacts, AJumpPadThrowsTheCharacterUpAndAheadOverASecond) {
    StartRunning(1.0f);
    player_->StopMovement(); // only the pad's tweens move it
    const glm::vec3 before = player_->transform()->Position();
    player_->OnJumpPadContact();
    // One frame more than a second, so that the pad's tweens have finished and the end values are
    // exact.
    Frames(61);
    const glm::vec3 after = player_->transform()->Position();
    EXPECT_NEAR(after.y - before.y, 20.0f, 1e-3f);
    // The forward throw lasts one second and covers ForwardSpeed units, as far as running would
    // have gone in that time.
    EXPECT_NEAR(after.z - before.z, player_->ForwardSpeed, 1e-3f);
}

} // namespace
