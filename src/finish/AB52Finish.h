#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "finish/FinishMultiplier.h"

namespace game {

// Root of a level's finish (the cube or sky finish hangs below it). The level
// manager switches it off while the racers are moved onto the new track. The sky
// finish numbers its multiplier blocks from the balloon upgrade, so a stronger
// balloon meets bigger blocks.
class AB52Finish : public engine::Behaviour<AB52Finish> {
public:
    std::vector<engine::Ref<FinishMultiplier>> multipliers;
    // On the run-up the player is held down to this height.
    engine::Ref<engine::Transform> playerYPosClamp;

    bool WantsTicks() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    void CalculateMultipliers();
    // What block i of n shows with v balloon upgrades: (i + 2) / n × (v + 9), cut.
    static int MultiplierFor(int index, int count, int upgrades);
};

} // namespace game
