#pragma once
#include "engine/core/Component.h"

namespace game {

// The spinner on the loading screen: one full turn about z every two seconds.
class LoadingSpinner : public engine::Behaviour<LoadingSpinner> {
public:
    float secondsPerTurn = 2.0f;
    void Update() override;
};

} // namespace game
