#pragma once
#include "persistence/SceneSingleton.h"

namespace game {

// The player's balloon fill, 0 (empty) to 10 (full); one balloon is 0.1. Several
// parts of the game add to it or spend it; this component only holds and shows it.
class PumpController : public engine::Behaviour<PumpController, SceneSingleton<PumpController>> {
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
