/*
 * Animates a character each frame by blending procedural poses and writing the result to its part
 * transforms. Start binds the parts and gives the first state full weight; after that LateUpdate
 * drives Evaluate. Evaluate advances the clocks, lets Choose pick a target state, moves the
 * weights toward it and sums the Sample results of the states that still have weight. Poses are
 * offsets from the rest placement recorded by Rebind, so binding must come before any pose is
 * applied.
 */
#include "engine/anim/ProceduralPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

// Depth-first search that leaves out the root itself. With duplicate names the first in this order
// wins: a child's whole subtree is searched before its next sibling.
Transform* FindDescendant(Transform* root, const std::string& name) {
    for (Transform* c : root->Children()) {
        if (c->GetObject()->name == name) return c;
        if (Transform* t = FindDescendant(c, name)) return t;
    }
    return nullptr;
}

// Eases in and out between 0 and 1 with no slope at either end: 0.25 gives 0.0625 * 2.5 = 0.156,
// and 0.5 gives 0.5. Input past 1 stays at 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void ProceduralPose::Start() {
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
    Rebind();
    // The starting state gets full weight at once, so the character does not fade in from another
    // pose.
    weights_.fill(0.0f);
    if (Animator* a = animator.Get()) current_ = Choose(*a);
    weights_[static_cast<int>(current_)] = 1.0f;
}

// Whatever placement the parts have now becomes their rest, so call this while they stand unposed.
// A part not found gets an empty reference and is skipped when the pose is applied.
void ProceduralPose::Rebind() {
    for (int i = 0; i < PartCount; ++i) {
        Transform* t = FindDescendant(transform(), partNames[i]);
        parts_[i] = Ref<Transform>(t);
        if (t != nullptr) {
            restPosition_[i] = t->LocalPosition();
            restRotation_[i] = t->LocalRotation();
        }
    }
    bound_ = true;
}

// The first true bool wins, so several may be set together. A bool never set reads false, which
// makes Run the result for an Animator without parameters.
PoseState ProceduralPose::Choose(const Animator& a) const {
    if (a.GetBool("FallingBackwards")) return PoseState::FallingBackwards;
    if (a.GetBool("Falling")) return PoseState::Falling;
    if (a.GetBool("SadIdle")) return PoseState::SadIdle;
    if (a.GetBool("Dance")) return PoseState::Dance;
    if (a.GetBool("Crouch")) return PoseState::Crouch;
    if (a.GetBool("Idle")) return PoseState::Idle;
    return PoseState::Run;
}

ProceduralPose::Pose ProceduralPose::Sample(PoseState s, float /*feet*/) const {
    // Parts a state does not mention keep a zero offset and so stay at rest.
    Pose p{};
    const float t = clock_;
    const float inState = timeInState_[static_cast<int>(s)];
    switch (s) {
    case PoseState::Run: {
        const float swing = std::sin(runPhase_ * kTau);
        // Each arm swings with the opposite leg, at 0.8 of its angle: with strideAngle 35 and
        // swing 1, the left leg is at 35 and the left arm at -28.
        p[LegL].euler.x = strideAngle * swing;
        p[LegR].euler.x = -strideAngle * swing;
        p[ArmL].euler.x = -strideAngle * 0.8f * swing;
        p[ArmR].euler.x = strideAngle * 0.8f * swing;
        p[Body].euler.x = 8.0f; // lean into the run
        // The absolute value lifts the body twice per cycle, once for each step.
        p[Body].position.y = 0.06f * std::fabs(std::sin(runPhase_ * kTau));
        break;
    }
    case PoseState::Idle: {
        const float breathe = std::sin(t * 1.6f);
        p[Body].position.y = 0.015f * breathe;
        p[Head].euler.x = 2.0f * breathe;
        p[ArmL].euler.z = -4.0f - 2.0f * breathe;
        p[ArmR].euler.z = 4.0f + 2.0f * breathe;
        break;
    }
    case PoseState::Crouch: {
        const float sway = std::sin(t * 2.0f);
        p[LegL].euler.x = -70.0f;
        p[LegR].euler.x = -70.0f + 6.0f * sway;
        p[ArmL].euler.x = -20.0f;
        p[Body].euler.x = -5.0f;
        p[Body].position.y = 0.1f;
        break;
    }
    case PoseState::Dance: {
        const float beat = std::sin(t * kTau * 1.5f);
        p[Body].euler.z = 10.0f * beat;
        p[Body].position.y = 0.08f * std::fabs(beat);
        p[ArmL].euler = {-150.0f, 0.0f, -20.0f * beat};
        p[ArmR].euler = {-150.0f, 0.0f, -20.0f * beat};
        p[Head].euler.z = -8.0f * beat;
        // The legs take turns: the left one moves on the positive half of the beat, the right one
        // on the negative half.
        p[LegL].euler.x = 15.0f * std::max(0.0f, beat);
        p[LegR].euler.x = 15.0f * std::max(0.0f, -beat);
        break;
    }
    case PoseState::SadIdle: {
        const float breathe = std::sin(t * 1.0f);
        p[Head].euler.x = 28.0f;
        p[Body].euler.x = 12.0f;
        p[Body].position.y = -0.04f + 0.01f * breathe;
        p[ArmL].euler = {-10.0f, 0.0f, 3.0f};
        p[ArmR].euler = {-10.0f, 0.0f, -3.0f};
        break;
    }
    case PoseState::FallingBackwards: {
        // Runs on time since the state was entered, not on the shared clock, so each fall starts
        // upright. It is complete after 0.45 seconds and then holds, because Smooth clamps.
        const float k = Smooth(inState / 0.45f);
        p[Body].euler.x = -80.0f * k;
        p[Body].position.y = -0.5f * k;
        p[Head].euler.x = -15.0f * k;
        p[ArmL].euler = {-60.0f * k, 0.0f, -30.0f * k};
        p[ArmR].euler = {-60.0f * k, 0.0f, 30.0f * k};
        p[LegL].euler.x = -40.0f * k;
        p[LegR].euler.x = -25.0f * k;
        break;
    }
    case PoseState::Falling: {
        const float flail = std::sin(t * kTau * 3.0f);
        p[ArmL].euler = {-160.0f + 25.0f * flail, 0.0f, -25.0f};
        p[ArmR].euler = {-160.0f - 25.0f * flail, 0.0f, 25.0f};
        p[LegL].euler = {20.0f * flail, 0.0f, -15.0f};
        p[LegR].euler = {-20.0f * flail, 0.0f, 15.0f};
        p[Head].euler.x = -20.0f;
        break;
    }
    case PoseState::Count: break;
    }
    return p;
}

void ProceduralPose::Evaluate(float dt) {
    Animator* a = animator.Get();
    if (a == nullptr) return;
    if (!bound_) Rebind();
    // Scaling dt here makes the Animator's speed act on the clocks, the stride and the cross-fade
    // alike.
    dt *= a->speed;
    clock_ += dt;
    const float feet = a->GetFloat("feetSpeedMultiplier", 1.0f);
    // The phase is accumulated rather than computed from the clock, so a change of feet speed
    // alters the pace without a jump in the stride. Wrapping at 1 is invisible because Sample
    // multiplies by a full turn.
    runPhase_ = std::fmod(runPhase_ + dt * strideRate * feet, 1.0f);

    const PoseState target = Choose(*a);
    if (target != current_) {
        current_ = target;
        // Only the state being entered restarts; the one fading out keeps its time frozen, so a
        // finished fall fades from its final pose.
        timeInState_[static_cast<int>(target)] = 0.0f;
    }
    // Weights move linearly: with blendTime 0.15 and a dt of 0.03 the step is 0.2, so a full
    // change takes five frames. A blendTime of 0 switches within one frame.
    const float step = blendTime > 0 ? dt / blendTime : 1.0f;
    for (int s = 0; s < static_cast<int>(PoseState::Count); ++s) {
        const float goal = s == static_cast<int>(current_) ? 1.0f : 0.0f;
        weights_[s] = goal > weights_[s] ? std::min(goal, weights_[s] + step) : std::max(goal, weights_[s] - step);
        timeInState_[s] = s == static_cast<int>(current_) ? timeInState_[s] + dt : timeInState_[s];
    }

    Pose blended{};
    for (int s = 0; s < static_cast<int>(PoseState::Count); ++s) {
        if (weights_[s] <= 0.0f) continue;
        const Pose p = Sample(static_cast<PoseState>(s), feet);
        for (int i = 0; i < PartCount; ++i) {
            blended[i].position += p[i].position * weights_[s];
            blended[i].euler += p[i].euler * weights_[s];
        }
    }
    // Layer 1: the balloon hand reaches up to the string.
    const float hand = a->GetLayerWeight(1);
    // Applied after the blend, so the raised hand overrides the right arm in whatever state is
    // playing. At weight 0.5 the arm is halfway between its blended angles and the raised ones.
    if (hand > 0.0f) blended[ArmR].euler = glm::mix(blended[ArmR].euler, glm::vec3(-165.0f, 0.0f, 10.0f), hand);

    for (int i = 0; i < PartCount; ++i) {
        Transform* t = parts_[i].Get();
        if (t == nullptr) continue;
        // Written from rest every time, never added to the current placement, so offsets cannot
        // pile up over frames. The rotation offset is multiplied on the right, so it turns the
        // part about its own rest axes.
        t->SetLocalPosition(restPosition_[i] + blended[i].position);
        t->SetLocalRotation(restRotation_[i] * EulerToQuat(blended[i].euler));
    }
}

void ProceduralPose::LateUpdate() { Evaluate(Time::DeltaTime()); }

} // namespace engine
