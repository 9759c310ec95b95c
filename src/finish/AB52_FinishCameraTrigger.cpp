/*
 * Starts the run-up when a player enters: clears the multiplier count, eases the speed down and
 * schedules the finish panel, then gives the speed back on destruction.
 */
#include "finish/AB52_FinishCameraTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/PlayerController.h"
#include "ui/UIMgr.h"
#include "util/Logs.h"

namespace game {

void AB52_FinishCameraTrigger::OnTriggerEnter(engine::Collider& other) {
    PlayerController* player = other.GetObject()->GetComponent<PlayerController>();
    if (player == nullptr) return;
    SetBalloonsCollectedOnMultipliers(0);
    // Only the first entry saves the speed; a later one would save the slowed value.
    if (!slowed_) {
        slowed_ = player;
        speedBefore_ = player->ForwardSpeed;
    }
    Logs::I("AB52_FinishCameraTrigger");
    slowDown_ = engine::Tweens::To(player, &player->ForwardSpeed, kRunUpSpeed, kSlowDownTime);
    engine::Tweens::DelayedCall(kPanelDelay, [] {
        UIMgr* ui = UIMgr::Instance();
        if (ui == nullptr) return;
        if (ui->ab52FinishPanel) ui->ab52FinishPanel->SetActive(true);
        if (ui->ab52FinishCurrentScoreText) ui->ab52FinishCurrentScoreText->text = "0m";
        if (ui->powerPanel) ui->powerPanel->SetActive(false);
    });
}

void AB52_FinishCameraTrigger::OnDestroy() {
    // The tween must stop first, or it could overwrite the restored speed.
    slowDown_.Kill();
    if (slowed_) slowed_->ForwardSpeed = speedBefore_;
}

} // namespace game
