#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

namespace engine {

class Rigidbody;

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's volume placed in the world: what every query and overlap test works on.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};      // columns: the collider's right, up and forward in world space
    glm::vec3 half{0.5f};      // box half extents along axes
    float radius = 0.5f;       // sphere and capsule
    glm::vec3 p0{0.0f}, p1{0.0f}; // capsule core segment
    Bounds bounds;
};

// Base of the 3D colliders. Tag and layer come from the object; the collider is
// active while the component is enabled and its object is active in the hierarchy.
// Volumes are oriented by the transform's world rotation and scaled by its lossy
// scale (spheres and capsule radii by the largest relevant axis, as the phone
// engine does, since a sphere cannot be squashed).
class Collider : public BehaviourBase<Collider> {
public:
    Collider() = default;
    // A copy (an instantiated clone) is a volume of its own: it must register when
    // enabled, not inherit the original's place in the physics table.
    Collider(const Collider& other) : BehaviourBase(other), isTrigger(other.isTrigger), center(other.center) {}
    Collider& operator=(const Collider&) = delete;

    bool isTrigger = false;
    glm::vec3 center{0.0f}; // in the object's local space

    // The rigid body on this object or the nearest ancestor, if any.
    Rigidbody* AttachedRigidbody();
    const Rigidbody* AttachedRigidbody() const;
    // The volume at the transform's current placement.
    WorldShape ComputeWorldShape() const;
    Bounds WorldBounds() const { return ComputeWorldShape().bounds; }
    // Nearest point of the volume to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    virtual void FillShape(WorldShape& shape, const glm::mat3& rotation, const glm::vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    int proxy_ = -1; // index in the physics world's table while registered
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    glm::vec3 size{1.0f};

protected:
    void FillShape(WorldShape& shape, const glm::mat3& rotation, const glm::vec3& scale) const override;
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;

protected:
    void FillShape(WorldShape& shape, const glm::mat3& rotation, const glm::vec3& scale) const override;
};

// A capsule along one local axis: direction 0 = X, 1 = Y (default), 2 = Z. Height is
// the full length including both caps.
class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    void FillShape(WorldShape& shape, const glm::mat3& rotation, const glm::vec3& scale) const override;
};

} // namespace engine
