/*
 * Checks the easing functions, which turn a tween's elapsed fraction into eased progress. Most
 * curves are compared with a table of reference values, while the elastic ones, which also take an
 * amplitude and a period, have a test of their own. A loop over the enum covers the end points,
 * and the last test covers the overload that reads an AnimationCurve.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// The expected value may leave 0 to 1, as the back curves do. Two entries worked through:
// InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InExpo at 0.5 is 2 to the power -5 = 0.03125.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out by hand from the closed forms of each curve.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InOutSine, 0.75f, 0.8535534f},
    {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InOutCirc, 0.75f, 0.9330127f},
    {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::InOutBounce, 0.75f, 0.8828125f},
    {Ease::Unset, 0.5f, 0.75f}, // the default is out-quad
};

TEST(Ease, MatchesReferenceValues) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, ElasticWithUnitAmplitudeMatchesTheClassicCurve) {
    // Amplitude 1 and period 0.3 give the textbook curve, whose values at 0.5 are exact.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.5f, 1.0f, 0.3f), 1.015625f, 1e-5f);
    // The in curve is the out curve turned around, so at the middle it is 1 - 1.015625.
    EXPECT_NEAR(EaseValue(Ease::InElastic, 0.5f, 1.0f, 0.3f), -0.015625f, 1e-5f);
    // In-out is the in curve compressed into the first half, mirrored into the second.
    EXPECT_NEAR(EaseValue(Ease::InOutElastic, 0.25f, 1.0f, 0.45f) + EaseValue(Ease::InOutElastic, 0.75f, 1.0f, 0.45f),
                1.0f, 1e-5f);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Runs over the enum's numeric range, so a curve declared outside Unset to InOutBounce is not
    // covered. The tight tolerance matters for the exponential curves: 2 to the power -10 at t = 0
    // is about 0.001, not 0.
    for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6f) << EaseName(e);
    }
}

TEST(Ease, AnimationCurveIsStretchedOverItsKeyRange) {
    EXPECT_NEAR(EaseValue(AnimationCurve::Linear(0, 0, 1, 1), 0.25f), 0.25f, 1e-6f);
    // A curve drawn from 0 to 2 is read at 1 when the tween is half-way.
    EXPECT_NEAR(EaseValue(AnimationCurve::Linear(0, 0, 2, 1), 0.5f), 0.5f, 1e-6f);
    // At half-way this curve agrees with the straight line, so the reading at 0.1 is what shows
    // the slow start.
    EXPECT_NEAR(EaseValue(AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(EaseValue(AnimationCurve::EaseInOut(0, 0, 1, 1), 0.1f), 0.1f);
}

} // namespace
