#pragma once
#include <glm/vec3.hpp>

namespace engine {

// A half-line in world space. It lives in core because cameras make rays and
// physics casts them; neither module should need the other to agree on one.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
