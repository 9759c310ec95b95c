#include "game/Decorations.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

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
        const float f = std::clamp(scaleSpeed * dt, 0.0f, 1.0f);
        const glm::vec3 s = transform()->LocalScale();
        transform()->SetLocalScale(s + (target - s) * f);
        if (scaleTimer >= scaleRate) {
            scaleTimer = 0;
            scalingUp = !scalingUp;
        }
    }
}

void PlanetRotator::Awake() {
    speed = {engine::Random::Range(-30.0f, 30.0f), engine::Random::Range(-30.0f, 30.0f),
             engine::Random::Range(-30.0f, 30.0f)};
}

void PlanetRotator::Update() { transform()->Rotate(speed * engine::Time::DeltaTime()); }

void GlowRotator::Update() { transform()->Rotate(speed * engine::Time::DeltaTime()); }

} // namespace game
