/*
 * Places colliders in the world and registers them with the physics world while they are enabled.
 * ComputeWorldShape sets the centre and axes, then the derived FillShape adds the kind, the
 * dimensions and the enclosing bounds. Nothing is cached, so a returned shape is stale once the
 * transform or a dimension changes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() { return GetObject() != nullptr ? GetComponentInParent<Rigidbody>() : nullptr; }
const Rigidbody* Collider::AttachedRigidbody() const {
    return GetObject() != nullptr ? GetComponentInParent<Rigidbody>() : nullptr;
}

WorldShape Collider::ComputeWorldShape() const {
    WorldShape s;
    const Transform* t = transform();
    const glm::mat3 rot = glm::mat3_cast(t->Rotation());
    // Mirroring gives negative scale, which must not turn into negative extents or radii.
    const glm::vec3 scale = glm::abs(t->LossyScale());
    // The centre must be set before FillShape, which builds the bounds and capsule ends around it.
    s.center = t->TransformPoint(center);
    s.axes = rot;
    FillShape(s, rot, scale);
    return s;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const { return geom::ClosestPoint(ComputeWorldShape(), p); }

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->Add(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->Remove(this);
}

void BoxCollider::FillShape(WorldShape& s, const glm::mat3& rot, const glm::vec3& scale) const {
    s.kind = ShapeKind::Box;
    s.half = glm::abs(size * scale) * 0.5f;
    // Each axis adds its reach along the world axes. Half extents (2, 1, 0.5) turned 90 degrees
    // about Y give (0.5, 1, 2).
    glm::vec3 ext{0.0f};
    for (int j = 0; j < 3; ++j) ext += glm::abs(rot[j]) * s.half[j];
    s.bounds = {s.center - ext, s.center + ext};
}

void SphereCollider::FillShape(WorldShape& s, const glm::mat3& /*rot*/, const glm::vec3& scale) const {
    s.kind = ShapeKind::Sphere;
    s.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
    s.bounds = {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
}

void CapsuleCollider::FillShape(WorldShape& s, const glm::mat3& rot, const glm::vec3& scale) const {
    s.kind = ShapeKind::Capsule;
    const int axis = std::clamp(direction, 0, 2);
    const float side = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    s.radius = std::fabs(radius) * side;
    // The caps are taken off the length: height 2 and radius 0.5 leave 0.5 each way. A height
    // below the diameter gives 0, which is a sphere.
    const float half = std::max(0.0f, std::fabs(height) * scale[axis] * 0.5f - s.radius);
    s.p0 = s.center - rot[axis] * half;
    s.p1 = s.center + rot[axis] * half;
    s.bounds = {glm::min(s.p0, s.p1) - glm::vec3(s.radius), glm::max(s.p0, s.p1) + glm::vec3(s.radius)};
}

} // namespace engine
