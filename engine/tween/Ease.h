#pragma once

namespace engine {

class AnimationCurve;

// The standard easing set. Unset means "the library default" (OutQuad).
enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back easing's overshoot and elastic easing's amplitude / period when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.0f; // 0: 0.3 (in, out) or 0.45 (in-out)

// Progress t in [0, 1] to eased progress (0 at 0, 1 at 1; Back and Elastic overshoot).
// overshootOrAmplitude: Back's overshoot; Elastic's amplitude (at least 1).
// period: Elastic's period as a fraction of the duration.
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
                float period = kDefaultElasticPeriod);

// A curve used as easing: evaluated over its own key range, so a curve drawn from
// 0 to 1 (or from 0 to 2) is stretched over the tween's duration.
float EaseValue(const AnimationCurve& curve, float t);

const char* EaseName(Ease ease);

} // namespace engine
