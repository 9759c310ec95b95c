#pragma once
// Tween shortcuts for cameras and the scene-wide fog settings. A camera's tweens
// target the camera; the fog ones have no target and run until they end or are
// killed through their handle.
//
//     CameraTweens::BackgroundColor(Camera::Main(), skyColour, 1.0f);
//     CameraTweens::FogEndDistance(90.0f, 2.0f);
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Camera;

struct CameraTweens {
    static Tweener<glm::vec4> BackgroundColor(Camera* camera, const glm::vec4& to, float duration);
    static Tweener<float> FogStartDistance(float to, float duration);
    static Tweener<float> FogEndDistance(float to, float duration);
};

} // namespace engine
