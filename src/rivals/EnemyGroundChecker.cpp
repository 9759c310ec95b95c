/*
 * Turns a ground probe on every update into events: a hook is raised when IsGrounded flips, so a
 * rival that keeps running on the ground is not told again. A level load is the exception.
 */
#include "rivals/EnemyGroundChecker.h"

#include "engine/core/Object.h"
#include "game/GMgr.h"
#include "player/GroundChecker.h"
#include "rivals/EnemyController.h"

namespace game {

void EnemyGroundChecker::Awake() {
    GMgr::OnLevelLoaded.Remove(this, &EnemyGroundChecker::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &EnemyGroundChecker::OnLevelLoaded);
}

void EnemyGroundChecker::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &EnemyGroundChecker::OnLevelLoaded); }

void EnemyGroundChecker::Update() { Probe(); }

void EnemyGroundChecker::Probe() {
    const glm::vec3 up = enemyController ? enemyController->transform()->Up() : glm::vec3(0, 1, 0);
    if (GroundChecker::FindsGround(transform()->Position(), up, m_Results)) {
        if (IsGrounded) return;
        // Set before raising, so listeners that read IsGrounded see the new state.
        IsGrounded = true;
        OnGrounded.Raise();
        return;
    }
    if (IsGrounded) {
        IsGrounded = false;
        OnLeavingGround.Raise();
    }
}

void EnemyGroundChecker::OnLevelLoaded() {
    // Forces the grounded state without probing and raises the hook even if nothing changed.
    IsGrounded = true;
    OnGrounded.Raise();
}

} // namespace game
