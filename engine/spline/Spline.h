#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// A smooth track through control points given in the local space of its object:
// a centripetal Catmull-Rom curve (no cusps or loops between close points), open
// by default, optionally closed. Distances are arc lengths in world units (the
// object's scale counts), accurate to well under 0.01 units; an arc-length table is
// rebuilt when the points or the object's scale or rotation change.
//
// Rotation at a distance faces along the curve with world up as up; where the curve
// runs vertically the object's own forward stands in for the missing heading.
class Spline : public Behaviour<Spline> {
public:
    const std::vector<glm::vec3>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec3> points);
    void AddPoint(const glm::vec3& localPoint);
    bool Closed() const { return closed_; }
    void SetClosed(bool closed);

    float Length() const;
    // Distance along the curve to a world position, facing and tangent. Distances are
    // clamped to [0, Length()] on an open curve and wrapped on a closed one.
    glm::vec3 PositionAtDistance(float distance) const;
    glm::quat RotationAtDistance(float distance) const;
    glm::vec3 TangentAtDistance(float distance) const; // unit, world space
    // 0 at the start, 1 at the end.
    float DistanceToRelative(float distance) const;
    float RelativeToDistance(float relative) const;
    float WrapDistance(float distance) const;
    // The distance along the curve of the point nearest to a world position.
    float ClosestDistance(const glm::vec3& worldPoint) const;

private:
    struct Sample {
        int segment = 0;
        double u = 0;  // parameter within the segment, 0..1
        double s = 0;  // distance from the start
    };
    int SegmentCount() const;
    void Controls(int segment, glm::dvec3 p[4]) const;
    glm::dvec3 LocalPoint(int segment, double u) const;
    glm::dvec3 LocalDerivative(int segment, double u) const;
    double Speed(int segment, double u) const; // world units per unit of u
    double IntegrateSpeed(int segment, double u0, double u1) const;
    void Locate(float distance, int& segment, double& u) const;
    void EnsureTable() const;

    std::vector<glm::vec3> points_;
    bool closed_ = false;
    mutable std::vector<Sample> table_;
    mutable glm::mat3 tableLinear_{0.0f};
    mutable bool dirty_ = true;
};

} // namespace engine
