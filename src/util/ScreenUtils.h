#pragma once
#include <glm/vec2.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "persistence/SceneSingleton.h"

namespace game {

// Captures the main camera's orthographic measures once per scene, for converting
// screen percentages into world units.
class ScreenUtils : public engine::Behaviour<ScreenUtils, SceneSingleton<ScreenUtils>> {
public:
    engine::Ref<engine::Camera> MainCamera;

    // Until a scene captures its camera: the camera default (half height 5) on the
    // 1080 x 1920 reference screen.
    static inline float orthographicSize = 5.0f;
    static inline float aspect = 1080.0f / 1920.0f;

    void Awake() override;

    // In the editor live from the engine's main camera, elsewhere from the capture.
    static float ScreenWidth();
    static float ScreenHeight();
    static float PercentToX(float p) { return ScreenWidth() / 100.0f * p - ScreenWidth() / 2.0f; }
    static float PercentToY(float p) { return ScreenHeight() / 100.0f * p - ScreenHeight() / 2.0f; }
    static glm::vec2 PercentToXY(float px, float py) { return {PercentToX(px), PercentToY(py)}; }
    static float WidthToPercent(float w) { return w / ScreenWidth() * 100.0f; }
    static float HeightToPercent(float h) { return h / ScreenHeight() * 100.0f; }
};

} // namespace game
