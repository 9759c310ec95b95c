/*
 * Checks the store of parameters and layer weights that animation reads, and the pose code that
 * turns a model's parts from it. The plain tests talk to an Animator alone. The pose tests build a
 * small model from named child objects, set flags or a layer weight, step the world and then read
 * the parts' local rotations. Parts must exist before the pose binds them, so the fixture makes
 * them first and then steps once, while the speed test binds by hand and drives the pose without
 * stepping the world.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

TEST(Animator, ParametersKeepTheirValuesAndTypes) {
    engine::World world;
    auto* a = world.CreateObject("Model")->AddComponent<engine::Animator>();
    EXPECT_FALSE(a->GetBool("Grounded")); // never set
    EXPECT_EQ(a->GetFloat("feetSpeedMultiplier"), 0.0f);
    EXPECT_EQ(a->GetFloat("feetSpeedMultiplier", 1.0f), 1.0f);
    a->SetBool("Grounded", true);
    a->SetFloat("feetSpeedMultiplier", 2.0f);
    a->SetInteger("Skin", 3);
    a->SetTrigger("Jump");
    EXPECT_TRUE(a->GetBool("Grounded"));
    EXPECT_EQ(a->GetFloat("feetSpeedMultiplier"), 2.0f);
    EXPECT_EQ(a->GetInteger("Skin"), 3);
    EXPECT_TRUE(a->GetTrigger("Jump"));
    EXPECT_TRUE(a->ConsumeTrigger("Jump"));
    EXPECT_FALSE(a->GetTrigger("Jump"));
    a->SetBool("Grounded", false);
    EXPECT_FALSE(a->GetBool("Grounded"));

    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    // The refused write must also leave a float read with its fallback, here -1, and log a line
    // that names the real type. ASSERT guards the check after it, since back() on an empty list is
    // undefined.
    a->SetFloat("Grounded", 1.0f); // a bool stays a bool
    EXPECT_FALSE(a->GetBool("Grounded"));
    EXPECT_EQ(a->GetFloat("Grounded", -1.0f), -1.0f);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("'Grounded' is a bool"), std::string::npos);
    engine::Log::SetCapture(false);
    // Grounded, feetSpeedMultiplier, Skin and Jump make four. The consumed trigger still counts,
    // and the refused float write adds no second Grounded.
    EXPECT_EQ(a->ParameterCount(), 4);
}

TEST(Animator, LayerWeights) {
    engine::World world;
    auto* a = world.CreateObject("Model")->AddComponent<engine::Animator>();
    EXPECT_EQ(a->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
    a->SetLayerWeight(1, 0.75f);
    // Setting layer 3 while skipping 2 leaves layer 2 at weight 0 and brings the count to 4, as
    // indices 0 to 3 are counted. An index of -1 reads 0 rather than failing.
    a->SetLayerWeight(3, 2.0f); // held to 1
    a->SetLayerWeight(0, 0.0f); // the base layer always plays
    EXPECT_EQ(a->GetLayerWeight(1), 0.75f);
    EXPECT_EQ(a->GetLayerWeight(2), 0.0f);
    EXPECT_EQ(a->GetLayerWeight(3), 1.0f);
    EXPECT_EQ(a->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a->GetLayerWeight(-1), 0.0f);
    EXPECT_EQ(a->LayerCount(), 4);
    a->SetLayerWeight(1, 0.0f);
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
}

TEST(Animator, CopiesCarryTheirParameters) {
    engine::World world;
    engine::Object* model = world.CreateTemplate("Character");
    auto* a = model->AddComponent<engine::Animator>();
    a->SetBool("Dance", true);
    a->SetLayerWeight(1, 0.5f);
    // The copy must take over the component's state as well as its type: a fresh Animator would
    // answer false and 0 below.
    engine::Object* copy = world.Instantiate(*model);
    EXPECT_TRUE(copy->GetComponent<engine::Animator>()->GetBool("Dance"));
    EXPECT_EQ(copy->GetComponent<engine::Animator>()->GetLayerWeight(1), 0.5f);
}

// A character of primitives: named parts under the model.
class Poses : public ::testing::Test {
protected:
    engine::World world;
    engine::Object* model = nullptr;
    engine::Animator* animator = nullptr;
    engine::ProceduralPose* pose = nullptr;

    void SetUp() override {
        model = world.CreateObject("Model");
        animator = model->AddComponent<engine::Animator>();
        engine::Object* body = world.CreateObject("Body", model->transform());
        body->transform()->SetLocalPosition({0, 1, 0});
        for (const char* n : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) world.CreateObject(n, body->transform());
        pose = model->AddComponent<engine::ProceduralPose>();
        world.Step(0.02f); // Start binds the parts
    }
    glm::vec3 Euler(const char* path) { return model->transform()->Find(path)->LocalEulerAngles(); }
    // Steps until the summed time reaches the request, so the last step can overshoot by part of a
    // frame: 0.05 s takes three steps, 0.06 s in all.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) world.Step(0.02f);
    }
};

TEST_F(Poses, ParametersChooseThePoseInOrder) {
    struct Case {
        std::vector<const char*> bools;
        engine::PoseState expected;
    };
    // No flag at all means Run. From the third row on, the winner of the row before is set
    // together with a new flag, so the table shows that each state beats its predecessor.
    const std::vector<Case> cases = {
        {{}, engine::PoseState::Run},
        {{"Idle"}, engine::PoseState::Idle},
        {{"Idle", "Crouch"}, engine::PoseState::Crouch},
        {{"Crouch", "Dance"}, engine::PoseState::Dance},
        {{"Dance", "SadIdle"}, engine::PoseState::SadIdle},
        {{"SadIdle", "Falling"}, engine::PoseState::Falling},
        {{"Falling", "FallingBackwards"}, engine::PoseState::FallingBackwards},
    };
    for (const Case& c : cases) {
        // The animator is shared by all rows, so the flags are cleared for a row to hold just its
        // own.
        for (const char* n : {"Idle", "Crouch", "Dance", "SadIdle", "Falling", "FallingBackwards"}) animator->SetBool(n, false);
        for (const char* n : c.bools) animator->SetBool(n, true);
        Run(0.3f);
        EXPECT_EQ(pose->CurrentState(), c.expected);
        EXPECT_FLOAT_EQ(pose->StateWeight(c.expected), 1.0f); // the cross-fade has finished
    }
}

TEST_F(Poses, RunningSwingsTheLegsInOpposition) {
    Run(0.1f);
    // Turns the limb's rest direction, straight down, by its local rotation and keeps z: positive
    // is a foot ahead of the body, negative one behind it.
    auto footForward = [&](const char* path) {
        return (model->transform()->Find(path)->LocalRotation() * glm::vec3(0, -1, 0)).z;
    };
    // Without this, two legs hanging still would pass the opposition check, as 0 equals -0.
    EXPECT_GT(std::fabs(footForward("Body/LegL")), 0.1f);
    EXPECT_NEAR(footForward("Body/LegL"), -footForward("Body/LegR"), 1e-3f);
}

TEST(PoseSpeed, FasterFeetReachTheSameStrideSooner) {
    engine::World world;
    // A value of 0 leaves the parameter unset, which tests the pose's own fallback rate rather
    // than a stored 1.
    auto makeLeg = [&](float feet) {
        engine::Object* m = world.CreateObject("Model");
        auto* a = m->AddComponent<engine::Animator>();
        if (feet > 0) a->SetFloat("feetSpeedMultiplier", feet);
        engine::Object* body = world.CreateObject("Body", m->transform());
        engine::Object* leg = world.CreateObject("LegL", body->transform());
        auto* p = m->AddComponent<engine::ProceduralPose>();
        p->animator = engine::Ref<engine::Animator>(a);
        p->blendTime = 0; // no cross-fade: only the stride differs
        // The world is not stepped in this test, so the parts are bound here, once the leg exists
        // and the animator is assigned.
        p->Rebind();
        return std::pair{p, leg->transform()};
    };
    auto [fast, fastLeg] = makeLeg(2.0f);
    auto [normal, normalLeg] = makeLeg(0.0f); // never set: stride at the normal rate
    // Double speed for 0.05 s and normal speed for 0.1 s cover the same stride: 2 x 0.05 = 1 x
    // 0.1.
    fast->Evaluate(0.05f);
    normal->Evaluate(0.1f);
    const glm::quat a = fastLeg->LocalRotation(), b = normalLeg->LocalRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. The check
    // after it rules out two legs that agree because neither moved.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f);
    EXPECT_GT(std::fabs((a * glm::vec3(0, -1, 0)).z), 0.1f);
}

TEST_F(Poses, FallingBackwardsTipsTheBodyOverAndTheModelItselfStaysFree) {
    // The model starts away from the origin, so a pose that wrote to the model instead of its body
    // would show as z leaving 5.
    model->transform()->SetPosition({0, 0, 5});
    animator->SetBool("FallingBackwards", true);
    Run(1.0f);
    engine::Transform* body = model->transform()->Find("Body");
    // Tipping back by 90 degrees would turn up from (0, 1, 0) into (0, 0, -1), so y has to shrink
    // while z nears -1.
    const glm::vec3 up = body->LocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(up.y, 0.3f);  // lying back
    EXPECT_LT(up.z, -0.8f); // towards -Z: backwards
    EXPECT_NEAR(model->transform()->Position().z, 5.0f, 1e-5f);
}

TEST_F(Poses, TheBalloonLayerRaisesTheRightArm) {
    animator->SetBool("Idle", true);
    Run(0.3f);
    const glm::vec3 down = model->transform()->Find("Body/ArmR")->LocalRotation() * glm::vec3(0, -1, 0);
    EXPECT_LT(down.y, -0.9f); // hanging
    // Idle stays set, so the raised arm comes from the layer laid over the state. It has three
    // frames to get there.
    animator->SetLayerWeight(1, 1.0f);
    Run(0.05f);
    const glm::vec3 raised = model->transform()->Find("Body/ArmR")->LocalRotation() * glm::vec3(0, -1, 0);
    EXPECT_GT(raised.y, 0.9f); // pointing up to the string
}

} // namespace
