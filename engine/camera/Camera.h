#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

// Scene-wide look settings the renderer reads every frame.
struct RenderSettings {
    static inline bool fog = true;
    static inline glm::vec4 fogColor{0.75f, 0.85f, 1.0f, 1.0f};
    static inline float fogStartDistance = 110.0f;
    static inline float fogEndDistance = 160.0f;
    static inline glm::vec4 ambientLight{0.55f, 0.58f, 0.65f, 1.0f};
};

// A camera looking down its +Z axis. The renderer draws through the main camera:
// the enabled camera on an object tagged "MainCamera", else the first enabled one.
class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the visible height
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clearColor = true;
    int depth = 0;

    static Camera* Main();

    // Width over height of the screen (or of the render target, when set).
    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen positions are pixels from the bottom-left corner.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const; // z = distance along the view axis
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const; // z = distance from the camera

    // Offscreen targets of another size override the screen's aspect.
    static inline float aspectOverride = 0.0f;
};

} // namespace engine
