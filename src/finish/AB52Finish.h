#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// Root of a level's finish (the cube or sky finish hangs below it). The level
// manager switches it off while the racers are moved onto the new track.
class AB52Finish : public engine::Behaviour<AB52Finish> {
public:
    // On the run-up the player is held down to this height.
    engine::Ref<engine::Transform> playerYPosClamp;
    bool WantsTicks() const override { return false; }
};

} // namespace game
