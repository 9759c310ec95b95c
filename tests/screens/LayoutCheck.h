#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace layout_check {

// What is wrong with the screen as it stands, one line per fault: a text wider or
// taller than its rectangle, two texts (or a text and a button) that overlap without
// being made to, a button off the screen or under the ad banner, a button whose
// centre a press does not reach. Only what a player can see counts: active, not
// faded out, not scaled away; while a dialog is up, only the dialog layer and what
// draws above it.
std::vector<std::string> Faults(engine::World& world, const std::string& screen);

} // namespace layout_check
