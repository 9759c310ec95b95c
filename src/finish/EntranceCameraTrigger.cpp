/*
 * Reacts to racers crossing the gate while the game is running, and branches on whether the
 * collider's object carries a player or a rival. A player's entry readies the billboards, pump,
 * camera and effects for the run-up and halts the rivals. A rival's entry fails the player and
 * lets that rival run on. The player's IsRunningOnFinish flag links the branches: while it is set,
 * a rival's entry changes nothing.
 */
#include "finish/EntranceCameraTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "finish/AB52_FlyTrigger.h"
#include "finish/FinishEntryCanvas.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "rivals/EnemyController.h"
#include "services/VibrationMgr.h"
#include "ui/GameProgressPanel.h"
#include "ui/UIMgr.h"

namespace game {

void EntranceCameraTrigger::OnTriggerEnter(engine::Collider& other) {
    GMgr* gm = GMgr::Instance();
    if (gm == nullptr || !gm->Game_Running) return;
    PlayerController* player = PlayerController::Instance();
    if (PlayerController* p = other.GetObject()->GetComponent<PlayerController>()) {
        PlayerEntered(*p);
        return;
    }
    if (EnemyController* rival = other.GetObject()->GetComponent<EnemyController>()) RivalEntered(*rival, player);
}

void EntranceCameraTrigger::PlayerEntered(PlayerController& player) {
    if (flyTrigger) {
        flyTrigger->ShowEntries(true);
        for (const auto& entry : flyTrigger->finishEntryCanvases)
            if (entry) entry->RotateToPlayer();
    }
    if (PumpController* pump = PumpController::Instance()) pump->CalculateFinishScaleValues();
    player.IsRunningOnFinish = true;
    player.SwitchCameraToFinishEntrance();
    // Tweens local x alone, leaving height and forward movement to other code during the slide.
    engine::Tweens::LocalMoveX(player.transform(), 0.0f, kCentreTime);
    if (LevelMgr* levels = LevelMgr::Instance())
        for (EnemyController* rival : {levels->enemyController1.Get(), levels->enemyController2.Get()})
            if (rival != nullptr) rival->MovementEnabled = false;
    // Plays at most the first two systems; a shorter list or an empty slot is passed over.
    for (std::size_t i = 0; i < pss.size() && i < 2; ++i)
        if (pss[i]) pss[i]->Play(true);
    VibrationMgr::VibrateTransient(kPulse, kPulse);
    if (UIMgr* ui = UIMgr::Instance(); ui != nullptr && ui->gameProgresPanel) ui->gameProgresPanel->GetObject()->SetActive(false);
}

void EntranceCameraTrigger::RivalEntered(EnemyController& rival, PlayerController* player) {
    if (player == nullptr || player->IsRunningOnFinish) return;
    player->DieEndGame(FailCause::RIVAL_FIRST);
    player->SwitchCameraToFinishEntrance();
    // The target is relative to the entry point: from local z 100 the rival glides to 140 in 6
    // seconds.
    engine::Tweens::LocalMoveZ(rival.transform(), rival.transform()->LocalPosition().z + kRivalRunOn, kRivalRunOnTime)
        .SetEase(engine::Ease::Linear);
    // Comparing owning objects spares the winner, so just the other rival dies.
    if (LevelMgr* levels = LevelMgr::Instance())
        for (EnemyController* other : {levels->enemyController1.Get(), levels->enemyController2.Get()})
            if (other != nullptr && other->GetObject() != rival.GetObject()) other->Die();
}

} // namespace game
