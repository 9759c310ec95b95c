/*
 * Each late update, copies the character's height and scales its x: 2 becomes 0.8 at the default
 * 0.4.
 */
#include "player/LaneFraming.h"

namespace game {

void LaneFraming::LateUpdate() {
    if (!character) return;
    const glm::vec3 c = character->LocalPosition();
    transform()->SetLocalPosition({c.x * laneFollow, c.y, 0.0f});
}

} // namespace game
