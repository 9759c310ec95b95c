/*
 * Answers point and ray queries against the 2D colliders of the running world. Enabling a collider
 * puts it in its world's table and disabling takes it out; a query walks that table, drops what
 * Accepts refuses and lets each remaining shape test itself. The shapes work out their placement
 * with Frame on every test, so a moved object is seen without any refresh. Raycast makes the
 * direction unit length before it calls Ray, and the shapes' distances depend on that.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"

namespace engine {

namespace {
constexpr float kEps = 1e-7f;
// ax is the cosine and sine of the angle, so it must have unit length, or Unrotate would not undo
// Rotate. With ax (0, 1), a quarter turn, (1, 0) becomes (0, 1) and Unrotate brings it back.
glm::vec2 Rotate(const glm::vec2& v, const glm::vec2& ax) { return {v.x * ax.x - v.y * ax.y, v.x * ax.y + v.y * ax.x}; }
glm::vec2 Unrotate(const glm::vec2& v, const glm::vec2& ax) { return {v.x * ax.x + v.y * ax.y, -v.x * ax.y + v.y * ax.x}; }

bool Accepts(const Collider2D* c, int layerMask) {
    if (c->isTrigger && !Physics2D::queriesHitTriggers) return false;
    // The & 31 keeps the shift inside a 32-bit int: layer 3 tests the bit worth 8, and layer 33
    // would test the same bit as layer 1.
    return (layerMask & (1 << (c->GetObject()->layer & 31))) != 0;
}
} // namespace

void Collider2D::OnEnable() {
    if (Physics2DWorld* w = Physics2DWorld::Of(GetWorld())) w->Add(this);
}
void Collider2D::OnDisable() {
    if (Physics2DWorld* w = Physics2DWorld::Of(GetWorld())) w->Remove(this);
}

void Collider2D::Frame(glm::vec2& center, glm::vec2& axisX, glm::vec2& scale) const {
    const Transform* t = transform();
    const glm::vec3 x = t->Rotation() * glm::vec3(1, 0, 0);
    const glm::vec2 ax{x.x, x.y};
    const float l = glm::length(ax);
    // A tilt out of the plane shortens the projected axis, so it is stretched back to unit length.
    // When the x axis points straight along Z nothing is left to normalise, and the world x axis
    // stands in instead of a division by zero.
    axisX = l > kEps ? ax / l : glm::vec2(1, 0);
    const glm::vec3 s = glm::abs(t->LossyScale());
    scale = {s.x, s.y};
    const glm::vec3 p = t->Position();
    // The offset is scaled before it is turned: offset (1, 0) at scale 2 under a quarter turn puts
    // the centre 2 units above the position.
    center = glm::vec2(p.x, p.y) + Rotate(offset * scale, axisX);
}

bool BoxCollider2D::OverlapPoint(const glm::vec2& point) const {
    glm::vec2 c, ax, sc;
    Frame(c, ax, sc);
    // In the box's own frame the test is a plain comparison per axis, and points exactly on an
    // edge count as inside.
    const glm::vec2 local = Unrotate(point - c, ax);
    const glm::vec2 half = glm::abs(size * sc) * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

bool BoxCollider2D::Ray(const glm::vec2& origin, const glm::vec2& dir, float maxDistance, float& t,
                        glm::vec2& normal) const {
    glm::vec2 c, ax, sc;
    Frame(c, ax, sc);
    const glm::vec2 o = Unrotate(origin - c, ax);
    const glm::vec2 d = Unrotate(dir, ax);
    const glm::vec2 half = glm::abs(size * sc) * 0.5f;
    float tEnter = 0, tExit = 0;
    int axis = -1;
    float sign = 1;
    if (!geom::SlabHit<2>(o, d, half, tEnter, tExit, axis, sign)) return false;
    // axis indexes n below, so a negative one must leave here. The range check also keeps hits
    // behind the origin or past maxDistance from being reported.
    if (axis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    t = tEnter;
    glm::vec2 n{0.0f};
    n[axis] = sign;
    normal = Rotate(n, ax);
    return true;
}

bool CircleCollider2D::OverlapPoint(const glm::vec2& point) const {
    glm::vec2 c, ax, sc;
    Frame(c, ax, sc);
    // The larger scale is used so the shape stays a circle: radius 0.5 at scale (2, 3) gives 1.5.
    // Ray uses the same rule, and the two must agree.
    const float r = std::fabs(radius) * std::max(sc.x, sc.y);
    const glm::vec2 d = point - c;
    return glm::dot(d, d) <= r * r;
}

bool CircleCollider2D::Ray(const glm::vec2& origin, const glm::vec2& dir, float maxDistance, float& t,
                           glm::vec2& normal) const {
    glm::vec2 c, ax, sc;
    Frame(c, ax, sc);
    const float r = std::fabs(radius) * std::max(sc.x, sc.y);
    const glm::vec2 m = origin - c;
    // These are the terms of t*t + 2*b*t + cc = 0, which holds only for a unit dir. From (-5, 0)
    // along (1, 0) to a unit circle at the origin, b is -5, cc is 24, disc is 1 and the entry is
    // at t = 4.
    const float b = glm::dot(m, dir), cc = glm::dot(m, m) - r * r;
    // Starting inside or on the rim, or heading away from the centre, is no entry. Past this test
    // the smaller root cannot be negative.
    if (cc <= 0 || b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    normal = glm::normalize(origin + dir * t - c);
    return true;
}

Physics2DWorld* Physics2DWorld::Of(World* world) {
    return world != nullptr ? &world->GetSystem<Physics2DWorld>() : nullptr;
}
// A second Add of the same collider changes nothing. New ones go at the end, and OverlapPoint
// relies on that order to break ties; the table only borrows the pointers.
void Physics2DWorld::Add(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void Physics2DWorld::Remove(Collider2D* c) { std::erase(colliders_, c); }

Collider2D* Physics2D::OverlapPoint(const glm::vec2& point, int layerMask) {
    Physics2DWorld* w = Physics2DWorld::Of(World::Current());
    if (w == nullptr) return nullptr;
    Collider2D* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    for (Collider2D* c : w->Colliders()) {
        if (!Accepts(c, layerMask) || !c->OverlapPoint(point)) continue;
        const float z = c->transform()->Position().z;
        // With <= a later collider at equal z replaces the earlier one: for z values 2, 1, 1 the
        // third wins.
        if (z <= bestZ) {
            bestZ = z;
            best = c;
        }
    }
    return best;
}

RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance, int layerMask) {
    RaycastHit2D hit;
    const float len = glm::length(direction);
    // Written as a negation so that a NaN length also comes here instead of being divided by.
    // Distance and normal stay zero on this path.
    if (!(len > kEps)) {
        if (Collider2D* c = OverlapPoint(origin, layerMask)) {
            hit.collider = Ref<Collider2D>(c);
            hit.point = origin;
        }
        return hit;
    }
    Physics2DWorld* w = Physics2DWorld::Of(World::Current());
    if (w == nullptr) return hit;
    const glm::vec2 dir = direction / len;
    float best = std::numeric_limits<float>::infinity();
    for (Collider2D* c : w->Colliders()) {
        if (!Accepts(c, layerMask)) continue;
        float t;
        glm::vec2 n;
        // This has to come before Ray, which returns false for a start inside the shape.
        if (c->OverlapPoint(origin)) {
            t = 0; // the phone engine reports a collider around the origin at distance 0
            n = -dir;
        } else if (!c->Ray(origin, dir, distance, t, n)) {
            continue;
        }
        if (t < best) {
            best = t;
            hit.collider = Ref<Collider2D>(c);
            hit.point = origin + dir * t;
            hit.normal = n;
            hit.distance = t;
        }
    }
    return hit;
}

} // namespace engine
