#pragma once
#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "persistence/SceneSingleton.h"
#include "util/ScreenPercent.h"

namespace game {

// Captures the main camera's orthographic measures once per scene, for converting
// screen percentages into world units.
class ScreenUtils : public engine::Behaviour<ScreenUtils, SceneSingleton<ScreenUtils>>,
                    public ScreenPercent<ScreenUtils> {
public:
    engine::Ref<engine::Camera> MainCamera;

    // Until a scene captures its camera: the camera default (half height 5) on the
    // 1080 x 1920 reference screen.
    static inline float orthographicSize = 5.0f;
    static inline float aspect = 1080.0f / 1920.0f;

    void Awake() override;

    // The visible world width and height of the captured camera.
    static float CapturedWidth() { return 2.0f * orthographicSize * aspect; }
    static float CapturedHeight() { return 2.0f * orthographicSize; }
    // In the editor live from the engine's main camera, elsewhere the capture; the
    // percentage conversions (ScreenPercent) go through these.
    static float ScreenWidth();
    static float ScreenHeight();
};

} // namespace game
