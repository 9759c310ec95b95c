#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Effects.h"

namespace game {

class AB52_FlyTrigger;
class EnemyController;

// The gate into the sky finish's run-up. The player passing it takes the run-up
// (centred, the balloon held down, the rivals stopped); a rival passing it first has
// won the race, and the player's run ends there.
class EntranceCameraTrigger : public engine::Behaviour<EntranceCameraTrigger> {
public:
    static constexpr float kCentreTime = 1.0f;
    static constexpr float kPulse = 0.7f;
    // The winning rival runs on into the finish area.
    static constexpr float kRivalRunOn = 40.0f;
    static constexpr float kRivalRunOnTime = 6.0f;

    std::vector<engine::Ref<engine::ParticleSystem>> pss;
    engine::Ref<AB52_FlyTrigger> flyTrigger;

    bool WantsTicks() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PlayerEntered(class PlayerController& player);
    void RivalEntered(EnemyController& rival, class PlayerController* player);
};

} // namespace game
