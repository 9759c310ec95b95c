#pragma once
#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// The poses a character shows, in the order they win over each other.
enum class PoseState { FallingBackwards, Falling, SadIdle, Dance, Crouch, Idle, Run, Count };

// Turns an Animator's parameters into motion of a character built from primitives,
// by moving named descendants of this object (found by name at any depth) relative
// to the placement they had when first found. Parts should have their pivot at the
// joint (hip, shoulder, neck): a limb mesh hangs from a pivot object.
//
// Parameters read (bools unless stated):
//   "FallingBackwards"  knocked back: the body tips over backwards and stays down
//   "Falling"           dropping: arms and legs flail
//   "SadIdle"           lost: head and shoulders hang
//   "Dance"             won: hops and waves
//   "Crouch"            airborne under the balloon: knees tucked up
//   "Idle"              standing, breathing
//   otherwise           running; float "feetSpeedMultiplier" (default 1) speeds the stride
// The first set bool in that order is the pose; changes cross-fade over blendTime.
// Layer 1 is the balloon hand: its weight raises the right arm to the string.
// The object carrying the Animator is never moved, so tweens on it stay free.
class ProceduralPose : public Behaviour<ProceduralPose> {
public:
    enum Part { Body, Head, ArmL, ArmR, LegL, LegR, PartCount };

    Ref<Animator> animator; // the Animator on this object when empty
    std::array<std::string, PartCount> partNames{"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};
    float blendTime = 0.15f;
    float strideAngle = 35.0f;   // degrees each way at full run
    float strideRate = 2.2f;     // run cycles per second at feetSpeedMultiplier 1

    PoseState CurrentState() const { return current_; }
    float StateWeight(PoseState s) const { return weights_[static_cast<int>(s)]; }
    Transform* PartTransform(Part p) const { return parts_[p].Get(); }
    // Finds the parts again (after the model was rebuilt) and records their rest placement.
    void Rebind();
    // Advances the pose by dt seconds (LateUpdate does this with the frame time).
    void Evaluate(float dt);

    void Start() override;
    void LateUpdate() override;

private:
    struct Offset {
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
    };
    using Pose = std::array<Offset, PartCount>;
    PoseState Choose(const Animator& a) const;
    Pose Sample(PoseState s, float feet) const;

    std::array<Ref<Transform>, PartCount> parts_;
    std::array<glm::vec3, PartCount> restPosition_{};
    std::array<glm::quat, PartCount> restRotation_{};
    std::array<float, static_cast<int>(PoseState::Count)> weights_{};
    std::array<float, static_cast<int>(PoseState::Count)> timeInState_{};
    PoseState current_ = PoseState::Idle;
    float clock_ = 0.0f;
    float runPhase_ = 0.0f;
    bool bound_ = false;
};

} // namespace engine
