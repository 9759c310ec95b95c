#include "rivals/EnemyController.h"

#include "engine/tween/Tween.h"

namespace game {

void EnemyController::ResetState() {
    ++resetCount_;
    MovementEnabled = false;
    IsDead = false;
}

void EnemyController::Die() { MovementEnabled = false; }

void EnemyController::ActivateLightningBolt() {
    // A little weaker than the player's boost, so a rival never runs away with it.
    LightningBoltSpeedMultiplier = 2.3f;
    engine::Tweens::To(this, &LightningBoltSpeedMultiplier, 1.0f, 1.0f);
}

} // namespace game
