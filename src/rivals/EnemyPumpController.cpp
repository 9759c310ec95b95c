/*
 * Turns a rival's fill amount into what its balloon shows. Each frame Update works out a target
 * scale, hands it with the fill to PumpController's helpers and writes the label; whether the
 * player runs the finish decides the largest scale and which amount the label shows.
 */
#include "rivals/EnemyPumpController.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/GMgr.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"

namespace game {

void EnemyPumpController::Awake() {
    if (balloon) balloon->transform()->SetLocalScale(balloonMinScale);
    // Removing first keeps the handler registered once even if Awake runs again.
    GMgr::OnLevelLoaded.Remove(this, &EnemyPumpController::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &EnemyPumpController::OnLevelLoaded);
}

void EnemyPumpController::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &EnemyPumpController::OnLevelLoaded); }

void EnemyPumpController::Update() {
    // The finish is the player's: a rival's balloon follows the player's run-up.
    const PlayerController* player = PlayerController::Instance();
    const bool finish = player != nullptr && player->IsRunningOnFinish;
    const float f = amount_ / 10.0f;
    const glm::vec3 maxScale = finish ? balloonMaxScaleFinish : balloonMaxScale;
    // With the default scales an amount of 5 gives f = 0.5 and a target of 1.0; amounts above 10
    // stay at the maximum.
    const glm::vec3 target = balloonMinScale + (maxScale - balloonMinScale) * std::clamp(f, 0.0f, 1.0f);
    const float dt = engine::Time::DeltaTime();
    PumpController::ShowFill(balloon.Get(), balloonMaterial.Get(), balloonGradient, target, f, dt);
    visualAmount_ = PumpController::StepVisualAmount(visualAmount_, amount_, dt);
    if (balloonHpText) balloonHpText->text = PumpController::LabelFor(finish ? visualAmount_ : amount_);
}

} // namespace game
