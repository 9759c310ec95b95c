/*
 * Finds the first key at or beyond t and blends it with the one before.
 */
#include "player/ColorGradient.h"

#include <glm/common.hpp>

namespace game {

glm::vec4 ColorGradient::Evaluate(float t) const {
    // No keys give opaque white.
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
        const float span = b.time - a.time;
        return span > 0 ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
    return keys.back().color;
}

} // namespace game
