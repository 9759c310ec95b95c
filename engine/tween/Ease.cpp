/*
 * Maps a time t, normally 0..1, to eased progress, by a formula per Ease or by an AnimationCurve.
 * The back eases read overshootOrAmplitude as overshoot and the elastic ones as amplitude,
 * together with period; the others ignore both. t is not clamped on entry, and back and elastic
 * results may leave 0..1 on the way.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/AnimationCurve.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kHalfPi = 0.5f * kPi;

// Four parabolas of equal steepness. 7.5625 is 2.75 squared, so the first reaches 1 at t = 1/2.75;
// each later one is centred on its own interval and dips to 0.75, 0.9375 and 0.984375. For
// example, t = 0.5 gives 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic's phase shift: an amplitude below 1 would never reach the end value.
float ElasticShift(float& amplitude, float period) {
    // asin of a value above 1 is NaN. The amplitude is a reference, so the caller goes on with the
    // raised value.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    // Chosen so that amplitude times the sine of the shift is exactly 1, which makes the curve
    // meet its end value. Amplitude 2 and period 0.3 give a shift of 0.025.
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

} // namespace

float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period) {
    const float s = overshootOrAmplitude;
    switch (ease) {
    case Ease::Unset:
        // kDefaultEase must not be Unset itself, or this would recurse without end.
        return EaseValue(kDefaultEase, t, overshootOrAmplitude, period);
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        if (t < 0.5f) return 2.0f * t * t;
        // The second half is rescaled to 0..1: t = 0.75 becomes 0.5 and yields 0.875.
        t = 2.0f * t - 1.0f;
        return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        t -= 1.0f;
        return t * t * t + 1.0f;
    case Ease::InOutCubic:
        if (t < 0.5f) return 4.0f * t * t * t;
        // Here the second half runs from -1 to 0, so the power term vanishes at the end: t = 0.75
        // becomes -0.5 and yields 0.9375.
        t = 2.0f * t - 2.0f;
        return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        t -= 1.0f;
        return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
        if (t < 0.5f) return 8.0f * t * t * t * t;
        t = 2.0f * t - 2.0f;
        return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        t -= 1.0f;
        return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        t = 2.0f * t - 2.0f;
        return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
        // The power is still about 0.001 at t = 0, so the start is pinned to an exact 0; OutExpo
        // pins its end for the same reason.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
    case Ease::InCirc:
        // The max keeps a t slightly outside 0..1 from taking the root of a negative number.
        return -(std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
    case Ease::OutCirc:
        t -= 1.0f;
        return std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::InOutCirc:
        if (t < 0.5f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)) - 1.0f);
        t = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) + 1.0f);
    case Ease::InBack:
        // Negative while t is below s / (s + 1), which is the pull back: s = 1 and t = 0.25 give
        // -0.03125. With s = 0 this is a plain cubic.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
        t -= 1.0f;
        return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack: {
        // Each half is scaled by 0.5, which would shrink the overshoot as well; the larger factor
        // makes up for that.
        const float s2 = s * 1.525f;
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
        t -= 2.0f;
        return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
    }
    case Ease::InElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        // A zero or negative period selects the built-in one, which also avoids dividing by zero
        // below.
        const float p = period > 0.0f ? period : 0.3f;
        float a = overshootOrAmplitude;
        const float shift = ElasticShift(a, p);
        t -= 1.0f;
        return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        const float p = period > 0.0f ? period : 0.3f;
        float a = overshootOrAmplitude;
        const float shift = ElasticShift(a, p);
        return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        const float p = period > 0.0f ? period : 0.45f;
        float a = overshootOrAmplitude;
        const float shift = ElasticShift(a, p);
        // t now runs from -1 to 1. ElasticShift makes both branches equal 0.5 at t = 0, so the
        // halves join without a jump.
        t = 2.0f * t - 1.0f;
        if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / p));
        return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
        // Both halves give 0.5 at the middle, as InBounce(1) is 1 and OutBounce(0) is 0.
        return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // A value without a case above is treated as linear.
    return t;
}

float EaseValue(const AnimationCurve& curve, float t) {
    if (curve.Empty()) return t;
    const float first = curve.Keys().front().time;
    const float last = curve.Keys().back().time;
    // Stretches t over the curve's own key range, taking the first and last keys as its ends: keys
    // from 2 to 6 and t = 0.25 evaluate at 3.
    return curve.Evaluate(first + (last - first) * t);
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match the declaration of Ease.
    static const char* const kNames[] = {
        "Unset",     "Linear",     "InSine",      "OutSine",    "InOutSine",   "InQuad",      "OutQuad",
        "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",     "OutQuart",    "InOutQuart",
        "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",     "InOutExpo",   "InCirc",
        "OutCirc",   "InOutCirc",  "InBack",      "OutBack",    "InOutBack",   "InElastic",   "OutElastic",
        "InOutElastic", "InBounce", "OutBounce",  "InOutBounce",
    };
    // The unsigned cast turns a negative value into a huge index, so one bound check covers both
    // sides.
    const auto i = static_cast<unsigned>(ease);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "?";
}

} // namespace engine
