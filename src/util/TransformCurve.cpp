/*
 * Runs a coroutine that places the transform on a quadratic Bezier once per frame, starting from
 * wherever it stands when the routine begins.
 */
#include "util/TransformCurve.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

engine::Routine TransformCurve::Curve(engine::Ref<engine::Transform> transform, glm::vec3 cPoint, glm::vec3 targetPos,
                                      float duration, engine::AnimationCurve curve) {
    if (!transform) co_return;
    float elapsed = 0.0f;
    const glm::vec3 start = transform->Position();
    while (elapsed < duration) {
        elapsed = std::min(duration, elapsed + engine::Time::DeltaTime());
        const float b = curve.Evaluate(elapsed / duration);
        const float a = 1.0f - b;
        transform->SetPosition(a * a * start + 2.0f * a * b * cPoint + b * b * targetPos);
        co_await engine::NextFrame();
        if (!transform) co_return;
    }
    // Lands exactly on the target even if the curve does not end at 1; a zero duration skips the
    // loop and arrives here at once.
    transform->SetPosition(targetPos);
}

} // namespace game
