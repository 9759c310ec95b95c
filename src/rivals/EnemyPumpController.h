#pragma once
#include "engine/core/Component.h"

namespace game {

// A rival's balloon fill: the player's pump without the finish ranges.
class EnemyPumpController : public engine::Behaviour<EnemyPumpController> {
public:
    float Amount() const { return amount_; }
    void SetAmount(float value) { amount_ = value; }
    float VisualAmount() const { return visualAmount_; }
    void SetVisualAmount(float value) { visualAmount_ = value; }

private:
    float amount_ = 0;
    float visualAmount_ = 0;
};

} // namespace game
