#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace game {

class AB52Finish;
class PlayerController;

// The mouth of the sky finish: the run-up starts counting the balloons won on
// multipliers and gates from here, and the racer slows to the run-up's pace.
class AB52_FinishCameraTrigger : public engine::Behaviour<AB52_FinishCameraTrigger> {
public:
    static constexpr float kRunUpSpeed = 8.0f;
    static constexpr float kSlowDownTime = 0.7f;
    // Real seconds before the finish panel comes up, whatever the time scale.
    static constexpr float kPanelDelay = 5.0f;

    engine::Ref<AB52Finish> finish;

    // Balloons won on multiplier blocks and adding gates since the last reset; the
    // flight's height is computed from it.
    static int BalloonsCollectedOnMultipliers() { return balloonsCollectedOnMultipliers_; }
    static void SetBalloonsCollectedOnMultipliers(int value) { balloonsCollectedOnMultipliers_ = value; }

    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    // The run-up's pace lasts as long as this finish: the next level's racer runs at
    // the speed it had before.
    engine::Ref<PlayerController> slowed_;
    float speedBefore_ = 0;
    engine::Tween slowDown_;
    static inline int balloonsCollectedOnMultipliers_ = 0;
};

} // namespace game
