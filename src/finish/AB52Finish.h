#pragma once
#include "engine/core/Component.h"

namespace game {

// Root of a level's finish (the cube or sky finish hangs below it). The level
// manager switches it off while the racers are moved onto the new track.
class AB52Finish : public engine::Behaviour<AB52Finish> {};

} // namespace game
