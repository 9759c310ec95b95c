#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks scene parts that belong to the levels without the sky finish: they take
// themselves away while the sky finish is on.
class DisableAB52 : public engine::Behaviour<DisableAB52> {
public:
    bool WantsTicks() const override { return false; }
    void Awake() override;
};

} // namespace game
