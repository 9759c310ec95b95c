/*
 * Sets the scale once at Start, so a later change of the flag does not resize it.
 */
#include "player/PlayerABScaler.h"

#include "engine/core/Transform.h"
#include "persistence/Storage.h"

namespace game {

void PlayerABScaler::Start() {
    transform()->SetLocalScale(glm::vec3(Storage::AB_34_NewLevels.Value() ? kNewLevelsScale : kOldLevelsScale));
}

} // namespace game
