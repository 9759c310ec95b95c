#pragma once
#include "engine/core/Component.h"

namespace game {

// Home of the analytics SDK's scene object: it only keeps the object across loads.
class GAMgr : public engine::Behaviour<GAMgr> {
public:
    void Awake() override;
};

} // namespace game
