#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps its scene object alive across scene loads.
class DDOL : public engine::Behaviour<DDOL> {
public:
    void Awake() override;
};

} // namespace game
