/*
 * Stores the scene camera's measures in static fields and serves screen sizes from them, or from
 * the live camera in the editor.
 */
#include "util/ScreenUtils.h"

#include "util/PlatformUtils.h"

namespace game {

void ScreenUtils::Awake() {
    SceneSingleton<ScreenUtils>::Awake();
    // The measures are static, so a duplicate must leave before overwriting them.
    if (IsDuplicate()) return;
    if (engine::Camera* cam = MainCamera.Get()) {
        orthographicSize = cam->orthographicSize;
        aspect = cam->Aspect();
    }
}

float ScreenUtils::ScreenWidth() {
    if (PlatformUtils::IsEditorPlatform()) {
        // orthographicSize is half the visible height, hence the doubling.
        if (const engine::Camera* cam = engine::Camera::Main()) return 2.0f * cam->orthographicSize * cam->Aspect();
    }
    return CapturedWidth();
}

float ScreenUtils::ScreenHeight() {
    if (PlatformUtils::IsEditorPlatform()) {
        if (const engine::Camera* cam = engine::Camera::Main()) return 2.0f * cam->orthographicSize;
    }
    return CapturedHeight();
}

} // namespace game
