/*
 * Copies this finish's framing into the cameras held by the player each time the component is
 * enabled. Nothing is put back on disable, so the values stay until something else overwrites
 * them.
 */
#include "finish/SkyFinishCameras.h"

#include "player/PlayerController.h"

namespace game {

void SkyFinishCameras::OnEnable() {
    PlayerController* player = PlayerController::Instance();
    if (player == nullptr) return;
    if (engine::VirtualCamera* entrance = player->finishEntranceVirtualCamera.Get()) {
        entrance->followOffset = entranceFollowOffset;
        entrance->lookAtOffset = entranceLookOffset;
    }
    if (engine::VirtualCamera* jump = player->finishJumpVirtualCamera.Get()) {
        jump->followOffset = jumpFollowOffset;
        jump->lookAtOffset = jumpLookOffset;
        jump->fieldOfView = jumpFieldOfView;
    }
}

} // namespace game
