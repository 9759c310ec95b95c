#pragma once

namespace game {

// The "rivals" section of the headless dump: each rival's distance, height, fill
// and whether it still races.
void AddRivalDumpSections();

} // namespace game
