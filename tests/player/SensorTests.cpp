/*
 * Checks the character's sensors against real colliders: the ground probe and its hooks, the wall
 * probe, the jump camera trigger and the speed lines. Some tests place the character and call
 * Probe directly, so no movement disturbs the distances; others step frames and let the level run.
 * The hooks are static and outlive each world, so the fixture registers its counters after the
 * base set-up and removes them before the base tear-down.
 */
#include "PlayerFixture.h"
#include "engine/render/Effects.h"
#include "player/FrontWallChecker.h"
#include "player/JumpCameraTrigger.h"
#include "player/SpeedLinesShower.h"

namespace {

using test::PlayerFixture;

class GroundSensor : public PlayerFixture {
protected:
    // Static because the handlers are plain functions without an instance; the values survive from
    // test to test, hence the reset in SetUp.
    static inline int grounded = 0;
    static inline int left = 0;
    static void CountGrounded() { ++grounded; }
    static void CountLeft() { ++left; }
    void SetUp() override {
        PlayerFixture::SetUp();
        grounded = left = 0;
        game::GroundChecker::OnGrounded.Add(&GroundSensor::CountGrounded);
        game::GroundChecker::OnLeavingGround.Add(&GroundSensor::CountLeft);
    }
    void TearDown() override {
        game::GroundChecker::OnGrounded.Remove(&GroundSensor::CountGrounded);
        game::GroundChecker::OnLeavingGround.Remove(&GroundSensor::CountLeft);
        PlayerFixture::TearDown();
    }
    game::GroundChecker& Sensor() { return *player_->GroundChecker; }
    // Puts the sensor this far above the slab's top.
    void SensorAt(float above) {
        const float sensorOffset = Sensor().transform()->LocalPosition().y;
        // Takes off the sensor's own offset so that the sensor, not the character's origin, ends
        // up at this height: with an offset of 0.1, asking for 0.25 puts the character at 0.15.
        player_->transform()->SetLocalPosition({0, above - sensorOffset, 0});
    }
};

TEST_F(GroundSensor, ReachesThreeTenthsBelowTheSensorOrOneTenthWithTheSmallFlag) {
    struct Case {
        float below;
        bool big;
        bool grounded;
    };
    for (const Case c : {Case{0.05f, true, true}, Case{0.25f, true, true}, Case{0.35f, true, false},
                         Case{0.05f, false, true}, Case{0.25f, false, false}, Case{0.35f, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.below << (c.big ? " big" : " small"));
        game::Storage::ABTestBigCached = c.big;
        SensorAt(c.below);
        // Starts from the opposite answer, so a probe that leaves the flag alone fails the case.
        Sensor().IsGrounded = !c.grounded;
        Sensor().Probe();
        EXPECT_EQ(Sensor().IsGrounded, c.grounded);
    }
}

TEST_F(GroundSensor, FindsTheGroundAmongOtherHitsButOnlyWithinTheFirstFive) {
    SensorAt(0.1f);
    const float y = Sensor().transform()->Position().y;
    const float z = Sensor().transform()->Position().z;
    auto plates = [&](int n) {
        std::vector<engine::Object*> out;
        for (int i = 0; i < n; ++i) {
            engine::Object* o = world_->CreateObject("Plate");
            // The plates stand 3.0, 2.6, 2.2 and 1.8 above the sensor, so the ray coming down
            // meets them before the slab. They carry no "Ground" tag and only use up hits.
            o->transform()->SetPosition({0, y + 3.0f - 0.4f * static_cast<float>(i), z});
            o->AddComponent<engine::BoxCollider>()->size = {2, 0.1f, 2};
            out.push_back(o);
        }
        engine::Physics::SyncTransforms();
        return out;
    };
    // The ray also passes through the character's own capsule: with three plates
    // the slab is the fifth hit, with four it is the sixth and out of the buffer.
    std::vector<engine::Object*> some = plates(3);
    Sensor().IsGrounded = false;
    Sensor().Probe();
    EXPECT_TRUE(Sensor().IsGrounded);
    // The first three must go before the next four are made, or seven plates would lie in the
    // ray's path.
    for (engine::Object* o : some) world_->DestroyImmediate(o);
    plates(4);
    Sensor().Probe();
    EXPECT_FALSE(Sensor().IsGrounded);
    // Only the second probe counts as leaving: writing IsGrounded by hand above raised no hook.
    EXPECT_EQ(left, 1);
}

TEST_F(GroundSensor, EachChangeRaisesOneHookAndALevelLoadInTheAirReportsGroundUntilTheNextProbe) {
    StartRunning(5.0f);
    // Drops whatever was counted while the level started, so the numbers below belong to the jump
    // alone.
    grounded = left = 0;
    Press();
    Until([&] { return !Sensor().IsGrounded; }, 60);
    EXPECT_EQ(left, 1);
    Frames(10);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(grounded, 0);

    Load();
    EXPECT_TRUE(Sensor().IsGrounded);
    EXPECT_EQ(grounded, 1);
    // The character is still in the air, so the next frame's probe undoes the load's answer and
    // raises the leaving hook a second time.
    Frames(1);
    EXPECT_FALSE(Sensor().IsGrounded);
    EXPECT_EQ(left, 2);
}

TEST_F(GroundSensor, TheWallProbeReportsEveryFrameAWallIsInReach) {
    game::FrontWallChecker* front = player_->GetComponentInChildren<game::FrontWallChecker>();
    ASSERT_NE(front, nullptr);
    Load(); // standing still: the wall stays in reach
    // Some fill is needed for a stun: with an empty balloon a wall kills.
    pump_->SetAmount(5.0f);
    // AddWallAhead measures from the character, so the sensor's lead is added to leave the wall
    // 0.4 in front of the sensor itself.
    const float ahead = front->transform()->Position().z - player_->transform()->Position().z;
    AddWallAhead(ahead + 0.4f, 2.0f);
    EXPECT_TRUE(front->Probe());
    EXPECT_TRUE(front->Probe());
    EXPECT_TRUE(player_->IsStunned);
    // An untagged wall is scenery.
    for (engine::Object* root : world_->RootObjects())
        if (root->name == "Wall") root->tag = "Untagged";
    EXPECT_FALSE(front->Probe());
}

TEST_F(GroundSensor, TheJumpCameraTriggerEndsFlyingAndCutsToTheJumpCamera) {
    StartRunning(2.0f);
    engine::Object* trigger = world_->CreateObject("JumpCamera");
    trigger->transform()->SetPosition({0, 1, Distance() + 2.0f});
    trigger->AddComponent<engine::BoxCollider>()->isTrigger = true;
    trigger->AddComponent<game::JumpCameraTrigger>();
    // Half a second of running covers about 4.5 units, enough to reach the trigger 2 units ahead.
    Frames(30);
    EXPECT_FALSE(player_->FlyingEnabled);
    EXPECT_EQ(player_->finishJumpVirtualCamera->Priority, 1);
    EXPECT_EQ(player_->mainVirtualCamera->Priority, 0);
    // No more lift from the touch.
    const float h = Height();
    Press();
    Frames(20);
    EXPECT_LE(Height(), h);
}

TEST_F(GroundSensor, SpeedLinesStayOffWhileTheInputIsLocked) {
    engine::Object* o = world_->CreateObject("SpeedLines");
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    // Begins from a stopped system, so the first check depends only on what EnableLines does.
    ps->Stop(true, true);
    auto* lines = o->AddComponent<game::SpeedLinesShower>();
    player_->InputLocked = true;
    lines->EnableLines();
    EXPECT_FALSE(ps->IsPlaying());
    player_->InputLocked = false;
    lines->EnableLines();
    EXPECT_TRUE(ps->IsPlaying());
    lines->DisableLines();
    EXPECT_FALSE(ps->IsPlaying());
}

} // namespace
