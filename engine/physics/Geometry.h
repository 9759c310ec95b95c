#pragma once
// Closed-form tests between the collider volumes. Internal to the physics module.
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine::geom {

// Squared distance between segments [p1,q1] and [p2,q2].
float SegmentSegmentDistSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2);
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);
glm::vec3 ClosestOnBox(const WorldShape& box, const glm::vec3& p);
glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p);

bool Overlap(const WorldShape& a, const WorldShape& b);

// Entry distance of the ray (unit direction) into the shape, within [0, maxDistance].
// A ray starting inside the shape does not hit it.
bool Ray(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& t,
         glm::vec3& normal);
bool RayBounds(const Bounds& b, const glm::vec3& origin, const glm::vec3& invDir, float maxDistance);

} // namespace engine::geom
