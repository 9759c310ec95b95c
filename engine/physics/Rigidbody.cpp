/*
 * Moves bodies one physics step at a time. MovePosition, MoveRotation and the continuous force
 * modes only store a request, which Integrate applies or discards and then clears; impulses and
 * velocity changes act on velocity at once. Enabling registers the body with its world's
 * PhysicsWorld, and disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace engine {

// A move not yet applied is already visible here, while the transform keeps the old place until
// Integrate.
glm::vec3 Rigidbody::Position() const { return hasPendingPosition_ ? pendingPosition_ : transform()->Position(); }
glm::quat Rigidbody::Rotation() const { return hasPendingRotation_ ? pendingRotation_ : transform()->Rotation(); }

void Rigidbody::MovePosition(const glm::vec3& position) {
    pendingPosition_ = position;
    hasPendingPosition_ = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    pendingRotation_ = rotation;
    hasPendingRotation_ = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    const float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode) {
    // Mass is divided out here, so accumulatedForce_ really holds an acceleration and both
    // continuous modes can share it.
    case ForceMode::Force: accumulatedForce_ += force / m; break;
    case ForceMode::Acceleration: accumulatedForce_ += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::Integrate(float dt, const glm::vec3& gravity) {
    Transform* t = transform();
    if (hasPendingPosition_) t->SetPosition(pendingPosition_);
    if (hasPendingRotation_) t->SetRotation(pendingRotation_);
    const bool moved = hasPendingPosition_ || hasPendingRotation_;
    hasPendingPosition_ = hasPendingRotation_ = false;
    if (isKinematic) {
        // Dropped so that forces gathered earlier do not burst out once the body stops being
        // kinematic.
        accumulatedForce_ = glm::vec3(0.0f);
        return;
    }
    velocity += (accumulatedForce_ + (useGravity ? gravity : glm::vec3(0.0f))) * dt;
    accumulatedForce_ = glm::vec3(0.0f);
    // This form slows without ever reversing the motion: drag 1 over a step of 1 halves the
    // velocity.
    if (drag > 0) velocity *= 1.0f / (1.0f + drag * dt);
    if (angularDrag > 0) angularVelocity *= 1.0f / (1.0f + angularDrag * dt);
    // Either kind of explicit move suppresses both drift and spin for this step, though the
    // velocities are still updated.
    if (!moved && glm::dot(velocity, velocity) > 0) t->SetPosition(t->Position() + velocity * dt);
    const float w = glm::length(angularVelocity);
    if (!moved && w > 1e-6f) t->SetRotation(glm::angleAxis(w * dt, angularVelocity / w) * t->Rotation());
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->RemoveBody(this);
}

} // namespace engine
