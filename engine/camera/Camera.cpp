/*
 * Picks the camera to render through and converts between world space and screen pixels. The
 * matrices are computed from the transform and the public fields on each call, so a change takes
 * effect at once. Both directions of conversion use ViewProjection, and ScreenToWorldPoint builds
 * on ScreenPointToRay.
 */
#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::Main() {
    World* w = World::Current();
    if (w == nullptr) return nullptr;
    // The enabled cameras in creation order, without walking the scene: the renderer
    // asks every frame.
    Camera* first = nullptr;
    for (Camera* c : w->Enabled<Camera>()) {
        if (c->GetObject()->CompareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

float Camera::Aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    const int h = Screen::Height();
    // A screen with no height yet gives a square aspect instead of a division by zero.
    return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // The engine is left-handed (+Z forward); the view looks down +Z.
    const Transform* t = transform();
    const glm::vec3 eye = t->Position();
    return glm::lookAtLH(eye, eye + t->Forward(), t->Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Maps pixels to -1..1: on a screen 800 wide, x 600 gives 0.5. The screen must have a nonzero
    // size.
    const glm::vec2 ndc{screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f};
    const glm::mat4 inv = glm::inverse(ViewProjection());
    // The projections use a -1..1 depth range, so -1 is the near plane and 1 the far one. Dividing
    // by w undoes the perspective.
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearP /= nearP.w;
    farP /= farP.w;
    Ray r;
    r.origin = glm::vec3(nearP);
    r.direction = glm::normalize(glm::vec3(farP - nearP));
    return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0 ? clip.w : 1.0f);
    const glm::vec3 local = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray r = ScreenPointToRay(glm::vec2(screen));
    // The ray starts on the near plane, so that distance is taken off: near 0.3 and z 10 move 9.7
    // along the ray.
    if (orthographic) return r.origin + r.direction * (screen.z - nearClipPlane);
    // Distance is measured along the view axis, as screen z is.
    const float cosAngle = glm::dot(r.direction, transform()->Forward());
    const glm::vec3 eye = transform()->Position();
    // A slanted ray must travel further to reach the same depth: 60 degrees off the axis the
    // cosine is 0.5, so depth 10 needs 20 units.
    return eye + r.direction * (cosAngle > 1e-6f ? screen.z / cosAngle : screen.z);
}

} // namespace engine
