#pragma once

namespace game {

// The "cubeFinish" section of the headless dump: the current level's cube row (the
// cube the fan aims at, the cube landed on and its multiplier) and what the finish
// did to the level's gems.
void AddCubeFinishDumpSection();

} // namespace game
