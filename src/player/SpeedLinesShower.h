#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Effects.h"

namespace game {

// Speed lines around the camera, switched by scene events.
class SpeedLinesShower : public engine::Behaviour<SpeedLinesShower> {
public:
    engine::Ref<engine::ParticleSystem> particle;

    void Awake() override;
    bool WantsTicks() const override { return false; }
    void EnableLines();
    void DisableLines();
};

} // namespace game
