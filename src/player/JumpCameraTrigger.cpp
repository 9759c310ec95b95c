/*
 * When the player enters the trigger, swaps the power panel for the finish panel, then tilts the
 * balloon, ends flying and switches the camera, each UI part being optional.
 */
#include "player/JumpCameraTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/PlayerController.h"
#include "ui/UIMgr.h"

namespace game {
namespace {
// The balloon leans into the launch.
constexpr glm::vec3 kBalloonLaunchEuler{-8.5f, 45.5f, -8.5f};
constexpr float kBalloonTurnTime = 1.0f;
} // namespace

void JumpCameraTrigger::OnTriggerEnter(engine::Collider& other) {
    // The touching collider may sit on a child of the player, hence the search upwards; other
    // bodies are ignored.
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (player == nullptr) return;
    if (UIMgr* ui = UIMgr::Instance()) {
        if (ui->ab52FinishPanel) ui->ab52FinishPanel->SetActive(true);
        if (ui->ab52FinishCurrentScoreText) ui->ab52FinishCurrentScoreText->text = "0m";
        if (ui->powerPanel) ui->powerPanel->SetActive(false);
    }
    if (player->mainBalloon) engine::Tweens::LocalRotate(player->mainBalloon->transform(), kBalloonLaunchEuler, kBalloonTurnTime);
    player->StopFlying();
    player->SwitchCameraToFinishJump();
}

} // namespace game
