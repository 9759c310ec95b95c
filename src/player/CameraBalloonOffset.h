#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the point above the balloon that the cameras may aim at.
class CameraBalloonOffset : public engine::Behaviour<CameraBalloonOffset> {
public:
    bool WantsTicks() const override { return false; }
};

} // namespace game
