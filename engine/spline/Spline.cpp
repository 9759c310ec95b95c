/*
 * Evaluates a curve through control points and maps arc length to a place on it. The setters only
 * mark the table dirty; EnsureTable rebuilds it on the next query, integrating Speed in small
 * steps and storing the running distance. Locate turns a distance into a segment and parameter
 * through that table, and the position and tangent queries evaluate the curve there. The table is
 * mutable and refreshed inside const methods, so even a query may write to the object.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr int kSamplesPerSegment = 16;
// Five-point Gauss-Legendre on [-1, 1].
constexpr double kGaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
// The weights add up to 2, the width of [-1, 1], which is why IntegrateSpeed scales its sum by
// half the interval.
constexpr double kGaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                               0.2369268850561891};

// Dropping the translation means that moving the object does not invalidate the table, as lengths
// depend only on rotation and scale.
glm::mat3 Linear(const Transform* t) { return glm::mat3(t->LocalToWorld()); }

bool SameMatrix(const glm::mat3& a, const glm::mat3& b) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (a[c][r] != b[c][r]) return false;
    return true;
}

// Centripetal knot spacing: the square root of the chord length.
double Knot(const glm::dvec3& a, const glm::dvec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-6); }
} // namespace

void Spline::SetPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void Spline::AddPoint(const glm::vec3& p) {
    points_.push_back(p);
    dirty_ = true;
}

void Spline::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

int Spline::SegmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    // A closed curve has one more segment, from the last point back to the first: four points give
    // 3 open or 4 closed.
    return closed_ ? n : n - 1;
}

void Spline::Controls(int segment, glm::dvec3 p[4]) const {
    const int n = static_cast<int>(points_.size());
    auto at = [&](int i) -> glm::dvec3 {
        // The second modulo handles negative indices: with n = 4, index -1 gives -1, then 3.
        if (closed_) return glm::dvec3(points_[((i % n) + n) % n]);
        // An open curve has no neighbour beyond its ends, so one is made by reflection: points at
        // 2 and 5 put it at -1. This needs at least two points.
        if (i < 0) return 2.0 * glm::dvec3(points_[0]) - glm::dvec3(points_[1]);
        if (i >= n) return 2.0 * glm::dvec3(points_[n - 1]) - glm::dvec3(points_[n - 2]);
        return glm::dvec3(points_[i]);
    };
    for (int k = 0; k < 4; ++k) p[k] = at(segment - 1 + k);
}

glm::dvec3 Spline::LocalPoint(int segment, double u) const {
    glm::dvec3 p[4];
    Controls(segment, p);
    // Barry and Goldman's pyramid for a non-uniform Catmull-Rom segment.
    const double t0 = 0, t1 = t0 + Knot(p[0], p[1]), t2 = t1 + Knot(p[1], p[2]), t3 = t2 + Knot(p[2], p[3]);
    // u spans only the middle knots, so u = 0 gives p[1] and u = 1 gives p[2], while the outer
    // points just shape the bend. Knot's lower limit keeps the divisors above zero when points
    // coincide.
    const double t = t1 + (t2 - t1) * u;
    const glm::dvec3 a1 = (t1 - t) / (t1 - t0) * p[0] + (t - t0) / (t1 - t0) * p[1];
    const glm::dvec3 a2 = (t2 - t) / (t2 - t1) * p[1] + (t - t1) / (t2 - t1) * p[2];
    const glm::dvec3 a3 = (t3 - t) / (t3 - t2) * p[2] + (t - t2) / (t3 - t2) * p[3];
    const glm::dvec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const glm::dvec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

// Central difference. At u = 0 or 1 one sample lies just outside the segment, where LocalPoint
// extends the same polynomial instead of switching to the neighbour.
glm::dvec3 Spline::LocalDerivative(int segment, double u) const {
    constexpr double h = 1e-5;
    return (LocalPoint(segment, u + h) - LocalPoint(segment, u - h)) / (2 * h);
}

// Reads tableLinear_, so EnsureTable must have stored the current matrix first.
double Spline::Speed(int segment, double u) const {
    return glm::length(glm::dmat3(tableLinear_) * LocalDerivative(segment, u));
}

double Spline::IntegrateSpeed(int segment, double u0, double u1) const {
    const double half = (u1 - u0) * 0.5, mid = (u0 + u1) * 0.5;
    double sum = 0;
    for (int i = 0; i < 5; ++i) sum += kGaussW[i] * Speed(segment, mid + half * kGaussX[i]);
    return sum * half;
}

void Spline::EnsureTable() const {
    const glm::mat3 linear = GetObject() != nullptr ? Linear(transform()) : glm::mat3(1.0f);
    if (!dirty_ && SameMatrix(linear, tableLinear_)) return;
    dirty_ = false;
    // Must come before the loop below, because IntegrateSpeed measures through this matrix.
    tableLinear_ = linear;
    table_.clear();
    const int segments = SegmentCount();
    double s = 0;
    // This entry is present even without points, so Length can always read back(); a table of size
    // 1 means there is no curve.
    table_.push_back({0, 0.0, 0.0});
    for (int seg = 0; seg < segments; ++seg)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const double u0 = double(k - 1) / kSamplesPerSegment, u1 = double(k) / kSamplesPerSegment;
            s += IntegrateSpeed(seg, u0, u1);
            table_.push_back({seg, u1, s});
        }
}

float Spline::Length() const {
    EnsureTable();
    return static_cast<float>(table_.back().s);
}

float Spline::WrapDistance(float distance) const {
    const float len = Length();
    if (len <= 0) return 0;
    if (closed_) {
        // fmod keeps the sign: on a length of 10, -3 stays -3 and then becomes 7. A distance of
        // exactly 10 wraps to 0.
        float d = std::fmod(distance, len);
        return d < 0 ? d + len : d;
    }
    return std::clamp(distance, 0.0f, len);
}

void Spline::Locate(float distance, int& segment, double& u) const {
    EnsureTable();
    segment = 0;
    u = 0;
    if (table_.size() < 2) return;
    const double d = WrapDistance(distance);
    // The first sample at or beyond d ends the sub-interval that holds it.
    auto it = std::lower_bound(table_.begin() + 1, table_.end(), d, [](const Sample& a, double v) { return a.s < v; });
    // d went through float and may round to slightly more than the last stored distance; the last
    // interval is used then.
    if (it == table_.end()) --it;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    segment = hi.segment;
    // At a segment border lo is the previous segment's end, with u = 1, while the interval in hi's
    // segment starts at 0.
    const double u0 = lo.segment == hi.segment ? lo.u : 0.0;
    const double s0 = lo.s;
    const double span = hi.s - s0;
    // Linear first guess; a span near zero, as from coincident points, would make the division
    // meaningless.
    u = span > 1e-12 ? u0 + (hi.u - u0) * (d - s0) / span : u0;
    // Newton steps on the arc length within the sub-interval.
    for (int i = 0; i < 6 && span > 1e-12; ++i) {
        // The error is the arc length reached at u minus the wanted one, and its derivative is the
        // speed, hence the step err / v. The clamp keeps a step from leaving the interval.
        const double err = s0 + IntegrateSpeed(segment, u0, u) - d;
        const double v = Speed(segment, u);
        if (std::fabs(err) < 1e-7 || v < 1e-12) break;
        u = std::clamp(u - err / v, u0, hi.u);
    }
}

glm::vec3 Spline::PositionAtDistance(float distance) const {
    if (points_.empty()) return GetObject() != nullptr ? transform()->Position() : glm::vec3(0.0f);
    if (points_.size() == 1) return transform()->TransformPoint(points_[0]);
    int seg;
    double u;
    Locate(distance, seg, u);
    return transform()->TransformPoint(glm::vec3(LocalPoint(seg, u)));
}

glm::vec3 Spline::TangentAtDistance(float distance) const {
    if (points_.size() < 2) return transform()->Forward();
    int seg;
    double u;
    Locate(distance, seg, u);
    const glm::vec3 d = glm::vec3(glm::dmat3(tableLinear_) * LocalDerivative(seg, u));
    const float l = glm::length(d);
    return l > 1e-9f ? d / l : transform()->Forward();
}

glm::quat Spline::RotationAtDistance(float distance) const {
    const glm::vec3 f = TangentAtDistance(distance);
    // Within about 2.6 degrees of vertical, world up is nearly parallel to f and no longer fixes a
    // roll.
    if (std::fabs(f.y) > 0.999f) {
        // Straight up or down: lean back from the direction the track came from.
        const glm::vec3 up = transform()->Forward() * (f.y > 0 ? -1.0f : 1.0f);
        return glm::quatLookAtLH(f, up);
    }
    return glm::quatLookAtLH(f, glm::vec3(0, 1, 0));
}

float Spline::DistanceToRelative(float distance) const {
    const float len = Length();
    return len > 0 ? WrapDistance(distance) / len : 0.0f;
}

// Not limited to 0..1: 1.25 gives one and a quarter lengths, which the distance queries wrap or
// clamp.
float Spline::RelativeToDistance(float relative) const { return Length() * relative; }

float Spline::ClosestDistance(const glm::vec3& worldPoint) const {
    EnsureTable();
    if (table_.size() < 2) return 0;
    // Coarse pass over the table samples, then a golden-section refinement around the best.
    std::size_t best = 0;
    float bestD2 = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const glm::vec3 p = transform()->TransformPoint(glm::vec3(LocalPoint(table_[i].segment, table_[i].u)));
        const float d2 = glm::dot(p - worldPoint, p - worldPoint);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = i;
        }
    }
    // The nearest point is sought between the neighbours of the best sample; at either end of the
    // table the bracket stops at that end.
    float lo = static_cast<float>(table_[best == 0 ? 0 : best - 1].s);
    float hi = static_cast<float>(table_[std::min(best + 1, table_.size() - 1)].s);
    auto f = [&](float s) {
        const glm::vec3 p = PositionAtDistance(s);
        return glm::dot(p - worldPoint, p - worldPoint);
    };
    // Each round keeps about 62% of the bracket, so forty shrink it to a few billionths and float
    // precision becomes the limit.
    for (int i = 0; i < 40; ++i) {
        const float a = lo + (hi - lo) * 0.382f, b = lo + (hi - lo) * 0.618f;
        if (f(a) < f(b)) hi = b;
        else lo = a;
    }
    return (lo + hi) * 0.5f;
}

} // namespace engine
