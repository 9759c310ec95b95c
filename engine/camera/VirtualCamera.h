#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Where and how a virtual camera would film this frame.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

// How the follow offset is turned before it is added to the follow target.
enum class FollowBinding {
    World,       // offset in world axes
    TargetYaw,   // offset turned by the target's heading only (stays level on slopes)
    Target,      // offset in the target's full local axes
};

// A camera placement that the CameraBrain on the main camera may take over. The
// enabled one with the highest Priority is live; among equal priorities the one
// enabled (or given its priority) last wins, as in the phone engine.
//
// Each frame (after every LateUpdate) it moves its own transform: to the Follow
// target plus followOffset, and turned to look at the LookAt target plus
// lookAtOffset (in that target's local axes). Without a Follow target it stays where
// its transform is; without a LookAt target it keeps its rotation. Damping values
// are time constants in seconds (0 = rigid).
class VirtualCamera : public Behaviour<VirtualCamera> {
public:
    int Priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    glm::vec3 followOffset{0.0f, 5.0f, -10.0f};
    FollowBinding binding = FollowBinding::TargetYaw;
    glm::vec3 lookAtOffset{0.0f};
    float positionDamping = 0.2f;
    float rotationDamping = 0.1f;
    float fieldOfView = 60.0f;
    // Blend used when this camera becomes live; negative means the brain's default.
    float blendInTime = -1.0f;
    // A target that jumps further than this in one frame is cut to, not chased.
    float teleportDistance = 50.0f;

    const CameraState& State() const { return state_; }
    // Drops the damping history: the next update snaps to the targets.
    void SnapNextUpdate() { initialized_ = false; }

    void OnEnable() override;
    void OnDisable() override;

    // Used by the camera system.
    void UpdateState(float dt);
    int activationStamp = 0;
    int seenPriority = 0;

private:
    CameraState state_;
    bool initialized_ = false;
};

} // namespace engine
