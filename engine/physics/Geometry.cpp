/*
 * Answers nearest-point, overlap and ray queries on shapes already placed in the world. Boxes are
 * tested in their own axes, where they become axis-aligned, and capsules are treated as a core
 * segment with a radius, so most pairs reduce to a squared distance compared with a squared
 * radius. Ray expects a unit direction and reports no hit from inside a shape, whereas RayBounds
 * accepts a start inside and serves as a coarse test.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine::geom {

namespace {
// Mostly compared with squared lengths, so a segment shorter than about 0.0003 counts as a point.
constexpr float kEps = 1e-7f;

// The transpose undoes the rotation only because the axes are orthonormal; scale belongs in the
// half extents, not in the axes.
glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& p) { return glm::transpose(box.axes) * (p - box.center); }

// Squared distance from a point (box local) to the box.
float PointBoxDistSq(const glm::vec3& local, const glm::vec3& half) {
    // Sums the squared overshoot on each axis, so a point inside gives 0. With half extents of 1,
    // the point (3, 0, -2) gives 4 + 0 + 1 = 5.
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        const float v = local[i];
        if (v < -half[i]) d += (v + half[i]) * (v + half[i]);
        else if (v > half[i]) d += (v - half[i]) * (v - half[i]);
    }
    return d;
}

// Distance squared between a segment and a box (both in box local space). The
// function along the segment is convex, so a golden-section search finds its minimum.
float SegmentBoxDistSq(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half) {
    float tEnter, tExit, sign;
    int axis;
    const glm::vec3 d = b - a;
    // The line's stretch inside the box must overlap the segment's own range of 0 to 1. This also
    // settles the crossing case, where the minimum is a flat zero.
    if (SlabHit(a, d, half, tEnter, tExit, axis, sign) && tExit >= 0.0f && tEnter <= 1.0f) return 0.0f;
    float lo = 0, hi = 1;
    constexpr float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = PointBoxDistSq(a + d * x1, half), f2 = PointBoxDistSq(a + d * x2, half);
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            // The golden ratio makes the surviving probe land exactly where the narrowed interval
            // needs one, so each step costs a single new distance. Forty steps shrink the interval
            // to below a hundred-millionth.
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = PointBoxDistSq(a + d * x1, half);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = PointBoxDistSq(a + d * x2, half);
        }
    }
    // The probes stay inside the interval, so a minimum lying at an end is only approached; the
    // ends are therefore compared directly.
    return std::min({f1, f2, PointBoxDistSq(a, half), PointBoxDistSq(b, half)});
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
    glm::mat3 R, AbsR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Column j of R is B's axis j seen in A's frame, which lets all later projections use
            // plain components.
            R[j][i] = glm::dot(A.axes[i], B.axes[j]);
            // When two edges are nearly parallel their cross product is almost zero, and rounding
            // could then report a false gap. The small margin leans towards overlap instead.
            AbsR[j][i] = std::fabs(R[j][i]) + 1e-6f;
        }
    const glm::vec3 tw = B.center - A.center;
    const glm::vec3 t{glm::dot(tw, A.axes[0]), glm::dot(tw, A.axes[1]), glm::dot(tw, A.axes[2])};
    const glm::vec3& a = A.half;
    const glm::vec3& b = B.half;
    // A's face normals: the boxes are apart if the centre distance exceeds both reaches. Aligned
    // boxes with half extents of 1 and centres 3 apart on X separate here, since 3 > 1 + 1.
    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * AbsR[0][i] + b[1] * AbsR[1][i] + b[2] * AbsR[2][i];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    // The same test along B's face normals, with the offset projected onto them through R.
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * AbsR[j][0] + a[1] * AbsR[j][1] + a[2] * AbsR[j][2];
        const float tj = t[0] * R[j][0] + t[1] * R[j][1] + t[2] * R[j][2];
        if (std::fabs(tj) > ra + b[j]) return false;
    }
    // The nine cross products of an edge of A with an edge of B catch boxes that pass edge to
    // edge. They aren't normalised, because both sides of the comparison scale alike. If no axis
    // shows a gap, the boxes overlap.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * AbsR[j][i2] + a[i2] * AbsR[j][i1];
            const float rb = b[j1] * AbsR[j2][i] + b[j2] * AbsR[j1][i];
            const float tt = std::fabs(t[i2] * R[j][i1] - t[i1] * R[j][i2]);
            if (tt > ra + rb) return false;
        }
    }
    return true;
}

float Len2(const glm::vec3& v) { return glm::dot(v, v); }
} // namespace

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float l2 = Len2(ab);
    // Avoids dividing by zero for a capsule whose core has collapsed to a point.
    if (l2 < kEps) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

// Solves for the nearest points of the two infinite lines, clamps s to the first segment, derives
// t from it, and if t leaves the second segment clamps it and solves s again. Segments of no
// length are handled first because they would divide by zero.
float SegmentSegmentDistSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Len2(d1), e = Len2(d2), f = glm::dot(d2, r);
    float s, t;
    if (a <= kEps && e <= kEps) return Len2(r);
    if (a <= kEps) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel lines the denominator vanishes and no s is special, so the start is
            // taken and the steps below correct it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The earlier s was best for the unclamped t. For (0,0,0)-(2,0,0) and (3,1,0)-(3,4,0),
            // s clamps to 1, t comes out at -1/3 and becomes 0, s stays 1, and the squared
            // distance is 2.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return Len2((p1 + d1 * s) - (p2 + d2 * t));
}

glm::vec3 ClosestOnBox(const WorldShape& box, const glm::vec3& p) {
    glm::vec3 local = ToBoxLocal(box, p);
    for (int i = 0; i < 3; ++i) local[i] = std::clamp(local[i], -box.half[i], box.half[i]);
    return box.center + box.axes * local;
}

glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p) {
    switch (s.kind) {
    case ShapeKind::Box: return ClosestOnBox(s, p);
    case ShapeKind::Sphere: {
        const glm::vec3 d = p - s.center;
        const float l = glm::length(d);
        // A point at the centre takes the first branch, so the division never sees a zero length.
        return l <= s.radius ? p : s.center + d * (s.radius / l);
    }
    case ShapeKind::Capsule: {
        const glm::vec3 c = ClosestOnSegment(s.p0, s.p1, p);
        const glm::vec3 d = p - c;
        const float l = glm::length(d);
        return l <= s.radius ? p : c + d * (s.radius / l);
    }
    }
    return p;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    // The cheap bounds test comes first, so distant pairs skip the costly work below.
    if (!a.bounds.Intersects(b.bounds)) return false;
    // Order the pair so that a.kind <= b.kind: Box < Sphere < Capsule.
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return Overlap(b, a);
    // From here b.kind is never lower than a.kind, so a sphere meets only a sphere or capsule, and
    // a capsule only a capsule.
    switch (a.kind) {
    case ShapeKind::Box:
        switch (b.kind) {
        case ShapeKind::Box: return BoxBox(a, b);
        case ShapeKind::Sphere: return PointBoxDistSq(ToBoxLocal(a, b.center), a.half) <= b.radius * b.radius;
        case ShapeKind::Capsule:
            return SegmentBoxDistSq(ToBoxLocal(a, b.p0), ToBoxLocal(a, b.p1), a.half) <= b.radius * b.radius;
        }
        break;
    case ShapeKind::Sphere:
        if (b.kind == ShapeKind::Sphere) return Len2(a.center - b.center) <= (a.radius + b.radius) * (a.radius + b.radius);
        return Len2(a.center - ClosestOnSegment(b.p0, b.p1, a.center)) <= (a.radius + b.radius) * (a.radius + b.radius);
    case ShapeKind::Capsule:
        return SegmentSegmentDistSq(a.p0, a.p1, b.p0, b.p1) <= (a.radius + b.radius) * (a.radius + b.radius);
    }
    return false;
}

namespace {
// Solves the quadratic for the nearer root, with the squared length of d taken as 1. From 5 units
// away, aimed at the centre of a unit sphere: b = -5, cc = 24, disc = 1, so t = 4.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = Len2(m) - r * r;
    if (cc <= 0) return false; // inside
    // The start is outside and the ray points away from the centre.
    if (b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return true;
}

// Ray against an infinite cylinder of radius r around segment a-b, limited to the segment.
bool RayCylinder(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 ba = b - a, oa = o - a;
    const float baba = Len2(ba);
    if (baba < kEps) return false;
    const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa), oaoa = Len2(oa);
    // The terms are multiplied through by the squared axis length, which avoids normalising the
    // axis.
    const float k2 = baba - bard * bard;
    const float k1 = baba * rdoa - baoa * bard;
    const float k0 = baba * oaoa - baoa * baoa - r * r * baba;
    // A ray parallel to the axis can't enter through the side; the end spheres in Ray cover that
    // case.
    if (std::fabs(k2) < kEps) return false;
    const float h = k1 * k1 - k2 * k0;
    if (h < 0) return false;
    const float tt = (-k1 - std::sqrt(h)) / k2;
    const float y = baoa + tt * bard;
    // y runs from 0 at a to the squared length at b. Hits beyond either end are left to the end
    // spheres.
    if (y <= 0 || y >= baba) return false;
    t = tt;
    return true;
}
} // namespace

// Use t and normal only when the result is true: a sphere hit rejected for distance has already
// written t.
bool Ray(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t, glm::vec3& normal) {
    switch (s.kind) {
    case ShapeKind::Sphere:
        if (!RaySphere(s.center, s.radius, o, d, t) || t > maxDistance || t < 0) return false;
        normal = glm::normalize(o + d * t - s.center);
        return true;
    case ShapeKind::Box: {
        const glm::mat3 inv = glm::transpose(s.axes);
        const glm::vec3 lo = inv * (o - s.center);
        const glm::vec3 ld = inv * d;
        float tEnter, tExit, sign;
        int axis;
        if (!SlabHit(lo, ld, s.half, tEnter, tExit, axis, sign)) return false;
        if (axis < 0 || tEnter < 0 || tEnter > maxDistance) return false; // inside, behind or too far
        t = tEnter;
        normal = s.axes[axis] * sign;
        return true;
    }
    case ShapeKind::Capsule: {
        const glm::vec3 core = ClosestOnSegment(s.p0, s.p1, o);
        if (Len2(o - core) <= s.radius * s.radius) return false; // inside
        // Starting outside, the first entry into the union of the side and both end spheres is the
        // smallest of their entries, so sphere surface buried inside the capsule never wins.
        float best = std::numeric_limits<float>::infinity(), tt;
        if (RayCylinder(s.p0, s.p1, s.radius, o, d, tt) && tt >= 0) best = tt;
        if (RaySphere(s.p0, s.radius, o, d, tt) && tt >= 0) best = std::min(best, tt);
        if (RaySphere(s.p1, s.radius, o, d, tt) && tt >= 0) best = std::min(best, tt);
        if (best > maxDistance) return false;
        t = best;
        const glm::vec3 p = o + d * t;
        // Measuring from the nearest core point gives the right normal on both the side and the
        // rounded ends.
        normal = glm::normalize(p - ClosestOnSegment(s.p0, s.p1, p));
        return true;
    }
    }
    return false;
}

// Narrows the range from 0 to maxDistance by each pair of planes and fails once it is empty.
// invDir holds the reciprocal of each direction component.
bool RayBounds(const Bounds& b, const glm::vec3& o, const glm::vec3& invDir, float maxDistance) {
    float t0 = 0, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A zero component has an infinite reciprocal, and a start exactly on a plane would give 0
        // times infinity, which is NaN. The ray never leaves its position on this axis, so
        // containment decides.
        if (std::isinf(invDir[i])) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float a = (b.min[i] - o[i]) * invDir[i];
        float c = (b.max[i] - o[i]) * invDir[i];
        // A negative direction meets the max plane first.
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace engine::geom
