#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class Splines : public ::testing::Test {
protected:
    engine::World world;

    engine::Spline* Make(std::vector<glm::vec3> pts, glm::vec3 at = {0, 0, 0}) {
        engine::Object* o = world.CreateObject("Track");
        o->transform()->SetPosition(at);
        auto* s = o->AddComponent<engine::Spline>();
        s->SetPoints(std::move(pts));
        return s;
    }
    // A quarter circle of radius r in the XZ plane, from (r, 0, 0) towards +Z, a point every `step` degrees.
    engine::Spline* Arc(float r, float stepDeg) {
        std::vector<glm::vec3> pts;
        for (float a = 0; a <= 90.001f; a += stepDeg)
            pts.push_back({r * std::cos(a * kPi / 180), 0, r * std::sin(a * kPi / 180)});
        return Make(pts);
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Splines, AStraightLineIsMeasuredAndWalkedExactly) {
    // Uneven spacing must not bend a straight line or skew distances along it.
    engine::Spline* s = Make({{0, 0, 0}, {0, 0, 1}, {0, 0, 7}, {0, 0, 10}, {0, 0, 30}}, {5, 2, 0});
    EXPECT_NEAR(s->Length(), 30.0f, 0.01f);
    for (float d : {0.0f, 0.5f, 3.3f, 9.99f, 17.0f, 29.0f, 30.0f}) ExpectNear(s->PositionAtDistance(d), {5, 2, d}, 0.01f);
    ExpectNear(s->PositionAtDistance(-4), {5, 2, 0}, 1e-4f); // held at the ends
    ExpectNear(s->PositionAtDistance(99), {5, 2, 30}, 1e-4f);
    EXPECT_NEAR(s->DistanceToRelative(15), 0.5f, 1e-4f);
    EXPECT_NEAR(s->RelativeToDistance(0.25f), 7.5f, 1e-3f);
}

TEST_F(Splines, ACircleArcMatchesTheCircle) {
    const float r = 10;
    engine::Spline* s = Arc(r, 7.5f);
    EXPECT_NEAR(s->Length(), r * kPi / 2, 0.01f);
    for (float frac : {0.1f, 0.33f, 0.5f, 0.77f, 0.95f}) {
        const float d = frac * s->Length();
        const float a = d / r; // on a circle the angle is distance over radius
        ExpectNear(s->PositionAtDistance(d), {r * std::cos(a), 0, r * std::sin(a)}, 0.01f);
        // Facing along the curve: the tangent of the circle, level. The end pieces of an
        // open curve bend towards their mirrored end points, so facing is checked inside.
        const glm::vec3 f = s->RotationAtDistance(d) * glm::vec3(0, 0, 1);
        if (frac < 0.9f) ExpectNear(f, {-std::sin(a), 0, std::cos(a)}, 0.01f);
        ExpectNear(s->RotationAtDistance(d) * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-3f);
    }
}

TEST_F(Splines, ScalingTheObjectScalesTheDistances) {
    engine::Spline* s = Make({{0, 0, 0}, {0, 0, 10}});
    s->transform()->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(s->Length(), 20.0f, 0.01f);
    ExpectNear(s->PositionAtDistance(5), {0, 0, 5}, 0.01f);
}

TEST_F(Splines, AClosedLoopWrapsDistances) {
    engine::Spline* s = Make({{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}});
    s->SetClosed(true);
    const float len = s->Length();
    EXPECT_GT(len, 55.0f); // four points round a circle of 62.8
    ExpectNear(s->PositionAtDistance(len + 3), s->PositionAtDistance(3), 1e-3f);
    ExpectNear(s->PositionAtDistance(-2), s->PositionAtDistance(len - 2), 1e-3f);
}

TEST_F(Splines, AVerticalStretchStillGivesAWellDefinedFacing) {
    engine::Spline* s = Make({{0, 0, 0}, {0, 10, 0}});
    const glm::quat q = s->RotationAtDistance(5);
    ExpectNear(q * glm::vec3(0, 0, 1), {0, 1, 0}, 1e-3f);
    EXPECT_FALSE(std::isnan(q.w));
}

TEST_F(Splines, TheClosestDistanceOfAPointNearTheTrack) {
    engine::Spline* s = Arc(10, 10);
    const float d = 0.4f * s->Length();
    const glm::vec3 p = s->PositionAtDistance(d) * 1.05f; // a little outside the arc
    EXPECT_NEAR(s->ClosestDistance(p), d, 0.02f);
}

TEST_F(Splines, AFollowerAndItsChildRideTheCurve) {
    engine::Spline* s = Arc(20, 5);
    engine::Object* racer = world.CreateObject("Racer");
    auto* follower = racer->AddComponent<engine::SplineFollower>();
    engine::Object* body = world.CreateObject("Body", racer->transform());
    body->transform()->SetLocalPosition({1.5f, 2.0f, 0}); // lane offset and height

    follower->SetSpline(s);
    follower->SetAbsolutePosition(10);
    const float a = 10.0f / 20.0f;
    const glm::vec3 onCurve{20 * std::cos(a), 0, 20 * std::sin(a)};
    const glm::vec3 forward{-std::sin(a), 0, std::cos(a)};
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward); // +X when facing +Z
    ExpectNear(racer->transform()->Position(), onCurve, 0.01f);
    ExpectNear(racer->transform()->Forward(), forward, 0.01f);
    ExpectNear(body->transform()->Position(), onCurve + right * 1.5f + glm::vec3(0, 2, 0), 0.01f);

    // Advanced during Update, placed in LateUpdate of the same frame.
    follower->absolutePosition += 5;
    world.Step(1.0f / 60);
    ExpectNear(racer->transform()->Position(), s->PositionAtDistance(15), 1e-4f);
    EXPECT_NEAR(follower->RelativePosition(), 15 / s->Length(), 1e-4f);

    follower->speed = 6; // the follower can drive itself too
    world.Step(0.5f);
    EXPECT_NEAR(follower->absolutePosition, 15 + 6 * (1.0f / 3.0f), 1e-3f); // frames are capped at 1/3 s
    follower->absolutePosition = 1000;
    world.Step(1.0f / 60);
    EXPECT_NEAR(follower->absolutePosition, s->Length(), 1e-3f);
}

TEST_F(Splines, AFollowerMovesToANewSplineAndStopsWhenItsSplineIsGone) {
    engine::Spline* first = Make({{0, 0, 0}, {0, 0, 50}});
    engine::Spline* second = Make({{100, 0, 0}, {100, 0, 50}});
    engine::Object* racer = world.CreateObject("Racer");
    auto* follower = racer->AddComponent<engine::SplineFollower>();
    follower->SetSpline(first);
    follower->SetAbsolutePosition(10);
    follower->SetSpline(second);
    follower->SetAbsolutePosition(10);
    ExpectNear(racer->transform()->Position(), {100, 0, 10}, 0.01f);
    engine::Destroy(second->GetObject());
    world.Step(1.0f / 60);
    world.Step(1.0f / 60); // no spline: stays put, no crash
    ExpectNear(racer->transform()->Position(), {100, 0, 10}, 0.01f);
}

} // namespace
