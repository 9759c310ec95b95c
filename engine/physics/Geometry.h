#pragma once
// Closed-form tests between the collider volumes. Internal to the physics module.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

// Slab test of a ray (origin o, direction d, not necessarily unit) against a box of
// half extents half centred on the origin, in 2D or 3D. On a hit, tEnter/tExit are
// the parameters along d, axis the face it enters through and sign that face's side.
template <int N>
bool SlabHit(const glm::vec<N, float>& o, const glm::vec<N, float>& d, const glm::vec<N, float>& half, float& tEnter,
             float& tExit, int& axis, float& sign) {
    constexpr float kParallel = 1e-7f;
    tEnter = -std::numeric_limits<float>::infinity();
    tExit = std::numeric_limits<float>::infinity();
    axis = -1;
    sign = 1;
    for (int i = 0; i < N; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv;
        float t1 = (half[i] - o[i]) * inv;
        float s = -1; // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    return true;
}

} // namespace engine::geom
