#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

class EnemyController;

enum class EnemyMovementTriggerType { DRAG = 0, TOUCH_UP = 1 };

// The rivals' driver: a volume on the track that presses (and holds for a while) or
// releases the touch of the first rival that runs into it. Level designers steer
// the rivals by where they put these.
class EnemyMovementTrigger : public engine::Behaviour<EnemyMovementTrigger> {
public:
    bool Activated = false;
    EnemyMovementTriggerType type = EnemyMovementTriggerType::DRAG;
    float dragTime = 1.0f;
    engine::Ref<EnemyController> cachedEnemy;
    // Skippable presses fire on every other encounter, counted over the whole run,
    // so a rival does not take the same line every time a level comes round.
    bool RandomlyDisabled = false;
    static inline int RANDOM_DISABLE_INDEX = 0;

    // Each trigger holds a little longer or shorter than its template says.
    static constexpr float kDragTimeJitter = 0.3f;

    bool WantsTicks() const override { return false; }
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine CancelTouchDown();
    engine::Routine CancelTouchUp();

private:
    engine::Routine Cancel(float delay, EnemyMovementTriggerType kind);
    // The template's hold, before the jitter: a lane copy of a trigger is jittered
    // from it afresh rather than on top of the original's jitter.
    float baseDragTime_ = -1;
};

} // namespace game
