#pragma once
#include "engine/core/World.h"

namespace game::content {

// The sound manager of the start-up scene, with one clip per effect type; kept
// across scene loads. Does nothing when one exists already.
void BuildAudioManager(engine::World& w);

} // namespace game::content
