/*
 * Builds one endless sequence at Start: the target tilts 4 degrees each way, then 2, comes
 * upright, swells and shrinks back. The random times let several such buttons drift out of step.
 */
#include "ui/ScaleShakeAnimation.h"

#include "engine/core/Random.h"

namespace game {

using engine::Tweens;

void ScaleShakeAnimation::Start() {
    engine::Transform* t = targetTransform.Get() != nullptr ? targetTransform.Get() : transform();
    // Read before any tween runs, so each loop returns to the same size: 1.0 grows to 1.1 and
    // back.
    const glm::vec3 s = t->LocalScale();
    const float growTime = engine::Random::Range(0.5f, 0.7f);
    const float shrinkTime = engine::Random::Range(0.3f, 0.5f);
    sequence = Tweens::NewSequence();
    sequence.SetTarget(this);
    sequence.Append(Tweens::LocalRotate(t, {0, 0, -4}, 0.2f))
        .Append(Tweens::LocalRotate(t, {0, 0, 4}, 0.3f))
        .Append(Tweens::LocalRotate(t, {0, 0, -2}, 0.2f))
        .Append(Tweens::LocalRotate(t, {0, 0, 2}, 0.2f))
        .Append(Tweens::LocalRotate(t, {0, 0, 0}, 0.1f))
        .Append(Tweens::Scale(t, s + glm::vec3(0.1f), growTime))
        .Append(Tweens::Scale(t, s, shrinkTime));
    sequence.SetLoops(-1).SetDelay(engine::Random::Range(1.0f, 2.0f));
}

} // namespace game
