#include "player/PlayerController.h"

#include "game/GMgr.h"

namespace game {

void PlayerController::Awake() {
    SceneSingleton<PlayerController>::Awake();
    if (IsDuplicate()) return;
    GMgr::OnLevelBegin.Remove(this, &PlayerController::OnLevelBegin);
    GMgr::OnLevelBegin.Add(this, &PlayerController::OnLevelBegin);
    GMgr::OnLevelEnd.Remove(this, &PlayerController::OnLevelEnd);
    GMgr::OnLevelEnd.Add(this, &PlayerController::OnLevelEnd);
}

void PlayerController::OnDestroy() {
    GMgr::OnLevelBegin.Remove(this, &PlayerController::OnLevelBegin);
    GMgr::OnLevelEnd.Remove(this, &PlayerController::OnLevelEnd);
}

void PlayerController::ResetState() {
    ++resetCount_;
    MovementEnabled = false;
    IsDead = false;
    CollectedBalloonsOnFinishLine = 0;
    CollectedBalloonsOnNewAB34 = 0;
}

void PlayerController::OnLevelBegin() { MovementEnabled = true; }
void PlayerController::OnLevelEnd() { MovementEnabled = false; }

} // namespace game
