/*
 * Checks how a brain on the main camera picks one of several virtual cameras by priority and moves
 * its own object to that view, by a cut or a blend. Virtual cameras are separate objects that hold
 * a priority, optional targets and damping. The tests change those, step the world and read the
 * main camera's position. A change has no effect on the view until the next step, so each check
 * follows at least one frame.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

class Cameras : public ::testing::Test {
protected:
    engine::World world;
    engine::Object* main = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::Object* racer = nullptr;

    void SetUp() override {
        main = world.CreateObject("Main Camera");
        main->tag = "MainCamera";
        main->AddComponent<engine::Camera>();
        brain = main->AddComponent<engine::CameraBrain>();
        racer = world.CreateObject("Racer");
    }
    // Damping is off so that a camera reaches its goal within one frame and positions can be
    // compared exactly. A test that wants lag turns it on again.
    engine::VirtualCamera* Vcam(const std::string& name, int priority, glm::vec3 at) {
        engine::Object* o = world.CreateObject(name);
        o->transform()->SetPosition(at);
        auto* v = o->AddComponent<engine::VirtualCamera>();
        v->Priority = priority;
        v->positionDamping = 0;
        v->rotationDamping = 0;
        return v;
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    glm::vec3 Seen() const { return main->transform()->Position(); }
};

TEST_F(Cameras, TheHighestPriorityIsLiveAndTheFirstOneIsCutTo) {
    auto* low = Vcam("Main", 1, {0, 0, 0});
    auto* high = Vcam("Finish", 5, {10, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Seen().x, 10, 1e-4f);
    // ActiveVirtualCamera names the camera being switched to, so it changes on this very frame,
    // although the view may still be blending.
    high->Priority = 0;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    // Disabling the component and deactivating the object are two ways to drop out of the choice,
    // and both are covered here.
    high->SetEnabled(false);
    low->GetObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr); // nothing live: the camera stays
}

TEST_F(Cameras, ASwitchBlendsWithEaseInAndOutOverTheBlendTime) {
    auto* a = Vcam("A", 1, {0, 0, 0});
    auto* b = Vcam("B", 0, {10, 0, 0});
    Frames(1);
    b->Priority = 2;
    Frames(1); // the switch frame still shows A
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->BlendingFrom(), a);
    Frames(1); // 0.1 of 0.5 s: eased, so well under a tenth of the way
    EXPECT_GT(Seen().x, 0.0f);
    EXPECT_LT(Seen().x, 1.0f);
    Frames(4); // half way in time is half way in space
    EXPECT_NEAR(Seen().x, 5.0f, 0.01f);
    // The switch frame adds no blend time, so 1 + 4 + 5 frames of 0.05 s make up the 0.5 s blend.
    Frames(5);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Seen().x, 10.0f, 1e-4f);
}

TEST_F(Cameras, ACameraWithAZeroBlendCutsAndTheDefaultIsConfigurable) {
    Vcam("A", 1, {0, 0, 0});
    auto* upgrade = Vcam("Upgrade", 0, {0, 10, 0});
    upgrade->blendInTime = 0;
    Frames(1);
    upgrade->Priority = 10; // the upgrade camera cuts to the character
    Frames(1);
    EXPECT_NEAR(Seen().y, 10.0f, 1e-4f);
    // A has no blend time of its own, so the way back uses the brain's default: 0.1 s, which is
    // two frames after the switch frame.
    brain->defaultBlend = 0.1f;
    upgrade->Priority = 0;
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    Frames(2);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Seen().y, 0.0f, 1e-4f);
}

TEST_F(Cameras, EqualPrioritiesGoToTheOneActivatedLast) {
    Vcam("A", 3, {0, 0, 0});
    // B is created second and therefore activated last. Swapping the two lines would change the
    // winner.
    auto* b = Vcam("B", 3, {5, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(Cameras, FollowAndLookAtTargetsWithOffsetsAndDamping) {
    auto* v = Vcam("Chase", 1, {0, 0, 0});
    v->Follow = engine::Ref<engine::Transform>(racer->transform());
    v->LookAt = engine::Ref<engine::Transform>(racer->transform());
    v->followOffset = {0, 4, -8};
    v->lookAtOffset = {0, 1, 0};
    racer->transform()->SetPosition({3, 0, 20});
    racer->transform()->SetEulerAngles({0, 90, 0}); // heading +X: the offset turns with it
    Frames(1);
    // Eight units behind a racer heading +X is 3 - 8 = -5 on x with z still 20. An offset that did
    // not turn would give x = 3 and z = 12.
    EXPECT_NEAR(Seen().x, 3 - 8, 1e-3f);
    EXPECT_NEAR(Seen().y, 4, 1e-3f);
    EXPECT_NEAR(Seen().z, 20, 1e-3f);
    const glm::vec3 aim = glm::normalize(glm::vec3(3, 1, 20) - Seen());
    const glm::vec3 fwd = main->transform()->Forward();
    EXPECT_NEAR(glm::dot(aim, fwd), 1.0f, 1e-4f);

    // The new goal is 13 - 8 = 5 and the old place was -5, so one damped frame has to land between
    // them. The 120 frames that follow are 6 s, twelve times the damping value.
    v->positionDamping = 0.5f; // damped: it lags, then catches up
    racer->transform()->SetPosition({13, 0, 20});
    Frames(1);
    EXPECT_GT(Seen().x, -5.0f);
    EXPECT_LT(Seen().x, 5.0f);
    Frames(120);
    EXPECT_NEAR(Seen().x, 5.0f, 0.01f);

    // Targets cleared (as after a death): the camera stays where it was.
    v->Follow.Reset();
    v->LookAt.Reset();
    // The racer jumps far off so that a target still being read would drag the camera along.
    racer->transform()->SetPosition({100, 0, 0});
    Frames(2);
    EXPECT_NEAR(Seen().x, 5.0f, 0.01f);
}

TEST_F(Cameras, ADestroyedTargetLeavesTheCameraInPlace) {
    auto* v = Vcam("Chase", 1, {0, 0, 0});
    v->Follow = engine::Ref<engine::Transform>(racer->transform());
    racer->transform()->SetPosition({0, 0, 10});
    Frames(1);
    const glm::vec3 before = Seen();
    // The virtual camera still holds its reference to the racer's transform. It has to treat the
    // dead target as none and keep its last place, not fall back to the origin.
    engine::Destroy(racer);
    Frames(2);
    EXPECT_NEAR(glm::length(Seen() - before), 0.0f, 1e-4f);
}

} // namespace
