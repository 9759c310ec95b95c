#pragma once
#include "engine/core/World.h"

namespace game {
class FinishTrigger;
}

namespace game::content {

// The scene's finish trigger, which every finish of every level ends through.
FinishTrigger* BuildFinishTrigger(engine::World& w);

} // namespace game::content
