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
    SwitchCameraToMain();
}

namespace {
void SetPriorities(engine::VirtualCamera* main, int mainPriority, engine::VirtualCamera* entrance, int entrancePriority,
                   engine::VirtualCamera* jump, int jumpPriority) {
    if (main != nullptr) main->Priority = mainPriority;
    if (entrance != nullptr) entrance->Priority = entrancePriority;
    if (jump != nullptr) jump->Priority = jumpPriority;
}
} // namespace

void PlayerController::SwitchCameraToMain() {
    SetPriorities(mainVirtualCamera.Get(), 1, finishEntranceVirtualCamera.Get(), 0, finishJumpVirtualCamera.Get(), 0);
}

void PlayerController::SwitchCameraToFinishEntrance() {
    SetPriorities(mainVirtualCamera.Get(), 0, finishEntranceVirtualCamera.Get(), 1, finishJumpVirtualCamera.Get(), 0);
}

void PlayerController::SwitchCameraToFinishJump() {
    SetPriorities(mainVirtualCamera.Get(), 0, finishEntranceVirtualCamera.Get(), 0, finishJumpVirtualCamera.Get(), 1);
}

void PlayerController::OnLevelBegin() { MovementEnabled = true; }
void PlayerController::OnLevelEnd() { MovementEnabled = false; }

} // namespace game
