#include "rivals/EnemyMovementTrigger.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "rivals/EnemyController.h"

namespace game {

void EnemyMovementTrigger::Awake() {
    if (baseDragTime_ < 0) baseDragTime_ = dragTime;
    // The jitter is a share of the template's hold: 1.0 s becomes something between 0.7 and 1.3 s.
    dragTime = baseDragTime_ + engine::Random::Range(-kDragTimeJitter, kDragTimeJitter) * baseDragTime_;
}

void EnemyMovementTrigger::OnTriggerEnter(engine::Collider& other) {
    if (Activated) return;
    EnemyController* rival = other.GetComponent<EnemyController>();
    if (rival == nullptr) return;
    Activated = true;
    cachedEnemy = rival;
    // The counter is shared by all triggers and advances only for skippable ones: the first fires,
    // the second does not. Activated is already set, so a skipped trigger is used up as well.
    if (RandomlyDisabled && ++RANDOM_DISABLE_INDEX % 2 == 0) return;

    if (type == EnemyMovementTriggerType::TOUCH_UP) {
        rival->TOUCH_UP = true;
        StartRoutine(CancelTouchUp());
        return;
    }
    rival->TOUCH_DOWN = true;
    rival->TOUCH_DRAGGING = true;
    rival->PlayBalloonEffects(true);
    StartRoutine(CancelTouchDown());
    StartRoutine(Cancel(dragTime, EnemyMovementTriggerType::DRAG));
}

// A press lasts one frame, as a finger's does.
engine::Routine EnemyMovementTrigger::CancelTouchDown() {
    co_await engine::EndOfFrame();
    if (EnemyController* rival = cachedEnemy.Get()) rival->TOUCH_DOWN = false;
}

// A release lasts one frame too: left standing, it would restart the sink ramp every
// frame and hold the rival in the air for the rest of the level.
engine::Routine EnemyMovementTrigger::CancelTouchUp() {
    co_await engine::EndOfFrame();
    if (EnemyController* rival = cachedEnemy.Get()) {
        rival->TOUCH_DOWN = false;
        rival->TOUCH_UP = false;
    }
}

engine::Routine EnemyMovementTrigger::Cancel(float delay, EnemyMovementTriggerType kind) {
    co_await engine::Seconds(delay);
    // Read again after the wait, since the rival may be gone by then.
    EnemyController* rival = cachedEnemy.Get();
    if (rival == nullptr) co_return;
    if (kind == EnemyMovementTriggerType::DRAG) {
        rival->TOUCH_DRAGGING = false;
        rival->PlayBalloonEffects(false);
        rival->OnLeavingGround();
    } else {
        rival->TOUCH_UP = false;
    }
}

} // namespace game
