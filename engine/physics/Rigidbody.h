#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body the physics step moves. There is no contact solving in this game: a
// kinematic body goes exactly where MovePosition / MoveRotation put it (applied in
// the next physics step, before triggers are found); a non-kinematic body drifts by
// its velocity (and gravity, when useGravity is set), passing through everything.
// Gravity is off by default because nothing would stop the fall.
// Trigger volumes notice colliders through their rigid body: see PhysicsWorld.
class Rigidbody : public Behaviour<Rigidbody> {
public:
    bool isKinematic = false;
    bool useGravity = false;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f}; // radians per second, world axes

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // Used by the physics step.
    void Integrate(float dt, const glm::vec3& gravity);

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 pendingPosition_{0.0f};
    glm::quat pendingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 accumulatedForce_{0.0f};
    bool hasPendingPosition_ = false;
    bool hasPendingRotation_ = false;
};

} // namespace engine
