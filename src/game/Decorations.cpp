/*
 * Moves decorative objects in two ways. Gems, planets and glows change their transform a little
 * every frame, while the warp, the exclamation mark and the arrow set up endless tweens once in
 * Start and need no per-frame code. Those tweens build on the transform as it stands when they
 * start or on fixed scales, so each loop begins from the same pose.
 */
#include "game/Decorations.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "persistence/Const.h"

namespace game {

void GemAnimation::Update() {
    if (!isAnimated) return;
    const float dt = engine::Time::DeltaTime();
    if (isRotating) transform()->Rotate(rotationAngle * rotationSpeed * dt);
    if (isFloating) {
        floatTimer += dt;
        // A fixed step per frame, as the levels were tuned with it.
        transform()->Translate({0.0f, 0.0f, floatSpeed});
        if (floatTimer >= floatRate) {
            if (goingUp) {
                goingUp = false;
                floatTimer = 0;
                floatSpeed = -floatSpeed;
            } else {
                goingUp = true;
                floatTimer = 0;
            }
        }
    }
    if (isScaling) {
        scaleTimer += dt;
        const glm::vec3 target = scalingUp ? endScale : startScale;
        // The share of the remaining gap closed this frame: at speed 2 and 0.02 s it is 4%. The
        // clamp stops a long frame from overshooting the target, as 0.6 s would otherwise give
        // 1.2.
        const float f = std::clamp(scaleSpeed * dt, 0.0f, 1.0f);
        const glm::vec3 s = transform()->LocalScale();
        transform()->SetLocalScale(s + (target - s) * f);
        // The direction changes on time, not on arrival, because the scale only approaches its
        // target and may not have reached it.
        if (scaleTimer >= scaleRate) {
            scaleTimer = 0;
            scalingUp = !scalingUp;
        }
    }
}

void PlanetRotator::Awake() {
    // Each axis is drawn separately, so the planet's spin axis is random as well as its pace. Any
    // speed set beforehand is overwritten.
    speed = {engine::Random::Range(-30.0f, 30.0f), engine::Random::Range(-30.0f, 30.0f),
             engine::Random::Range(-30.0f, 30.0f)};
}

void PlanetRotator::Update() { transform()->Rotate(speed * engine::Time::DeltaTime()); }

void GlowRotator::Update() { transform()->Rotate(speed * engine::Time::DeltaTime()); }

void FloatingWarpAnimation::Start() {
    using engine::Tweens;
    const Const::CurvesRecord& curves = Const::Curves();
    // Relative, so the 1.0 is added to the scale the object starts with; Restart jumps back to
    // that scale instead of shrinking to it.
    x_ = Tweens::ScaleX(transform(), 1.0f, timeX).SetRelative().SetEase(curves.warpX).SetLoops(-1, engine::LoopType::Restart);
    y_ = Tweens::ScaleY(transform(), 1.0f, timeY).SetRelative().SetEase(curves.warpY).SetLoops(-1, engine::LoopType::Restart);
}

void ExclamationMarkAnimation::Start() {
    using engine::Tweens;
    engine::Transform* t = transform();
    seq_ = Tweens::NewSequence();
    // Each insert begins where the one before it ends: 1.2, 1.4, 1.5, 1.7, finishing at 1.9. The
    // first 1.2 s are the rest between double pulses.
    seq_.Insert(1.2f, Tweens::Scale(t, 1.4f, 0.2f))
        .Insert(1.4f, Tweens::Scale(t, 1.0f, 0.1f))
        .Insert(1.5f, Tweens::Scale(t, 1.25f, 0.2f))
        .Insert(1.7f, Tweens::Scale(t, 1.0f, 0.2f))
        .SetTarget(t)
        .SetLoops(-1, engine::LoopType::Restart);
}

void IncremenatalArrow::Start() {
    using engine::Tweens;
    engine::Transform* t = transform();
    // Read once, before any hop, so that the arrow comes down to its own height and does not drift
    // over many loops.
    const float y0 = t->LocalPosition().y;
    seq_ = Tweens::NewSequence();
    seq_.Insert(1.0f, Tweens::LocalMoveY(t, y0 + 3.0f, 0.4f))
        .Insert(1.4f, Tweens::LocalMoveY(t, y0, 0.15f))
        .SetTarget(t)
        .SetLoops(-1, engine::LoopType::Restart);
}

} // namespace game
