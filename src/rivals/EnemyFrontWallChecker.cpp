/*
 * With a rival set, each update runs the player's wall test from the sensor's position along the
 * rival's forward, and a hit calls the rival's OnFrontGroundCollision.
 */
#include "rivals/EnemyFrontWallChecker.h"

#include "engine/core/Object.h"
#include "player/FrontWallChecker.h"
#include "rivals/EnemyController.h"

namespace game {

void EnemyFrontWallChecker::Update() { Probe(); }

bool EnemyFrontWallChecker::Probe() {
    EnemyController* rival = enemyController.Get();
    if (rival == nullptr) return false;
    if (!FrontWallChecker::FindsWall(transform()->Position(), rival->transform()->Forward(), m_Results)) return false;
    rival->OnFrontGroundCollision();
    return true;
}

} // namespace game
