#include "player/FrontWallChecker.h"

#include "engine/core/Object.h"
#include "player/PlayerController.h"

namespace game {

void FrontWallChecker::Update() { Probe(); }

bool FrontWallChecker::Probe() {
    LastProbeHitWall = false;
    PlayerController* player = PlayerController::Instance();
    if (player == nullptr) return false;
    const int n = engine::Physics::Raycast(transform()->Position(), player->transform()->Forward(), kReach, m_Results);
    for (int i = 0; i < n; ++i) {
        const engine::Object* o = m_Results[static_cast<std::size_t>(i)].GetObject();
        if (o == nullptr || !o->CompareTag("Ground")) continue;
        LastProbeHitWall = true;
        player->OnFrontGroundCollision();
        return true;
    }
    return false;
}

} // namespace game
