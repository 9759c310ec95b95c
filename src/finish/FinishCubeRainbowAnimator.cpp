/*
 * Blends a material's colour through a list, wrapping at the end. At changeSpeed 2 each blend
 * lasts 0.5 seconds. The negated speed test also rejects NaN and keeps zero out of the division
 * that schedules the next change.
 */
#include "finish/FinishCubeRainbowAnimator.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Time.h"

namespace game {

void FinishCubeRainbowAnimator::Update() {
    if (colors.empty() || !(changeSpeed > 0.0f)) return;
    const float now = engine::Time::GameTime();
    if (now > nextColorChange) {
        t = 0.0f;
        currentColor = targetColor;
        nextColorChange = now + 1.0f / changeSpeed;
        targetColor = colors[static_cast<std::size_t>(index) % colors.size()];
        ++index;
    }
    t += engine::Time::DeltaTime() * changeSpeed;
    if (rainbowCubeMaterial)
        rainbowCubeMaterial->SetColor("_Color", glm::mix(currentColor, targetColor, std::clamp(t, 0.0f, 1.0f)));
}

} // namespace game
