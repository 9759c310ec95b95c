/*
 * Casts a short ray each frame from this object's position along the player's forward, and passes
 * a wall hit to the player controller, which then stuns or kills the racer.
 */
#include "player/FrontWallChecker.h"

#include "engine/core/Object.h"
#include "player/PlayerController.h"

namespace game {

void FrontWallChecker::Update() { Probe(); }

bool FrontWallChecker::FindsWall(const glm::vec3& origin, const glm::vec3& forward,
                                 std::array<engine::RaycastHit, 5>& hits) {
    const int n = engine::Physics::Raycast(origin, forward, kReach, hits);
    // Only the first n entries are read, as the buffer is reused from frame to frame.
    for (int i = 0; i < n; ++i) {
        const engine::Object* o = hits[static_cast<std::size_t>(i)].GetObject();
        if (o != nullptr && o->CompareTag("Ground")) return true;
    }
    return false;
}

bool FrontWallChecker::Probe() {
    // Cleared before anything else, so a frame without a player also reads as no wall.
    LastProbeHitWall = false;
    PlayerController* player = PlayerController::Instance();
    if (player == nullptr) return false;
    if (!FindsWall(transform()->Position(), player->transform()->Forward(), m_Results)) return false;
    LastProbeHitWall = true;
    player->OnFrontGroundCollision();
    return true;
}

} // namespace game
