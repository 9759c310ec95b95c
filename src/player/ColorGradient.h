#pragma once
#include <vector>

#include <glm/vec4.hpp>

namespace game {

// Colour by position, blended linearly between keys; outside the keys the end
// colours hold (a fill past full keeps the last colour).
struct ColorGradient {
    struct Key {
        float time = 0;
        glm::vec4 color{1.0f};
    };
    std::vector<Key> keys; // ascending time

    glm::vec4 Evaluate(float t) const;
};

} // namespace game
