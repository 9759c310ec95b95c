/*
 * Maps the chosen direction to a fixed axis, with forward as +z and right as +x; the object's own
 * rotation plays no part.
 */
#include "game/Clonable.h"

namespace game {

glm::vec3 Clonable::GetCloneDirectionVector() const {
    switch (cloneDirection) {
    case CloneDirection::FORWARD: return {0, 0, 1};
    case CloneDirection::BACK: return {0, 0, -1};
    case CloneDirection::LEFT: return {-1, 0, 0};
    case CloneDirection::RIGHT: return {1, 0, 0};
    case CloneDirection::DOWN: return {0, -1, 0};
    case CloneDirection::UP:
    default: return {0, 1, 0};
    }
}

} // namespace game
