#pragma once
#include "engine/core/Component.h"

namespace game {

// The character's size, which the new-levels experiment changes.
class PlayerABScaler : public engine::Behaviour<PlayerABScaler> {
public:
    static constexpr float kNewLevelsScale = 0.9f;
    static constexpr float kOldLevelsScale = 1.25f;
    void Start() override;
};

} // namespace game
