/*
 * Each update works out a pose from the follow and look-at targets, eases toward it from the pose
 * kept in state_, stores the result and writes it to the camera's own transform. Position is
 * settled before rotation because the aim is taken from the new position. Enabling clears
 * initialized_, so the first update lands on the targets without easing.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
// Share of the remaining gap closed this frame, for a damping time constant.
float DampFactor(float dt, float damping) {
    if (damping <= 0) return 1.0f;
    if (dt <= 0) return 0.0f;
    // The exponential makes easing independent of frame rate: two half steps close as much of a
    // fixed gap as one whole step. With dt 0.1 and damping 0.2 the share is 1 - e^-0.5, about
    // 0.39.
    return 1.0f - std::exp(-dt / damping);
}

glm::quat Heading(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    f.y = 0;
    // A target facing straight up or down has no horizontal direction, and normalizing a zero
    // vector would give NaN.
    if (glm::dot(f, f) < 1e-8f) return glm::quat(1, 0, 0, 0);
    return glm::quatLookAtLH(glm::normalize(f), glm::vec3(0, 1, 0));
}
} // namespace

void VirtualCamera::OnEnable() {
    initialized_ = false;
    if (CameraSystem* s = CameraSystem::Of(GetWorld())) s->Add(this);
}

void VirtualCamera::OnDisable() {
    if (CameraSystem* s = CameraSystem::Of(GetWorld())) s->Remove(this);
}

void VirtualCamera::UpdateState(float dt) {
    Transform* self = transform();
    glm::vec3 position = self->Position();
    glm::quat rotation = self->Rotation();
    const bool snap = !initialized_;

    if (Transform* target = Follow.Get()) {
        glm::vec3 offset = followOffset;
        if (binding == FollowBinding::TargetYaw) offset = Heading(target->Rotation()) * offset;
        else if (binding == FollowBinding::Target) offset = target->Rotation() * offset;
        const glm::vec3 desired = target->Position() + offset;
        // Measured from the camera's last eased position, so lag left by damping counts too. A
        // jump cuts the position only; rotation still eases.
        const bool jump = glm::length(desired - state_.position) > teleportDistance;
        position = snap || jump ? desired : glm::mix(state_.position, desired, DampFactor(dt, positionDamping));
    }
    if (Transform* target = LookAt.Get()) {
        const glm::vec3 aim = target->TransformPoint(lookAtOffset) - (Follow ? position : self->Position());
        if (glm::dot(aim, aim) > 1e-8f) {
            const glm::vec3 dir = glm::normalize(aim);
            // World up is nearly parallel to a vertical aim and could not fix the roll, so the z
            // axis stands in.
            const glm::vec3 up = std::fabs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            const glm::quat desired = glm::quatLookAtLH(dir, up);
            rotation = snap ? desired : glm::slerp(state_.rotation, desired, DampFactor(dt, rotationDamping));
        }
    }
    state_.position = position;
    state_.rotation = glm::normalize(rotation);
    state_.fieldOfView = fieldOfView;
    initialized_ = true;
    self->SetPositionAndRotation(state_.position, state_.rotation);
}

} // namespace engine
