#include "rivals/EnemyController.h"

namespace game {

void EnemyController::ResetState() {
    ++resetCount_;
    MovementEnabled = false;
    IsDead = false;
}

} // namespace game
