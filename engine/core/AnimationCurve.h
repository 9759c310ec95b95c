#pragma once
#include <vector>

namespace engine {

// A curve of keyframes with tangents (cubic Hermite between keys), as designers
// draw them in an editor; used as easing by tweens and as timing by movers.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Clamped to the first and last key outside their range; 0 without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void AddKey(Keyframe key);
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
