/*
 * Starts tweens that write straight into a camera's background colour or the shared fog distances,
 * so the renderer picks up the moving values without further calls.
 */
#include "engine/camera/CameraTweens.h"

#include "engine/camera/Camera.h"

namespace engine {

Tweener<glm::vec4> CameraTweens::BackgroundColor(Camera* camera, const glm::vec4& to, float duration) {
    return Tweens::To(camera, &camera->backgroundColor, to, duration);
}

Tweener<float> CameraTweens::FogStartDistance(float to, float duration) {
    return Tweens::To(nullptr, &RenderSettings::fogStartDistance, to, duration);
}

Tweener<float> CameraTweens::FogEndDistance(float to, float duration) {
    return Tweens::To(nullptr, &RenderSettings::fogEndDistance, to, duration);
}

} // namespace engine
