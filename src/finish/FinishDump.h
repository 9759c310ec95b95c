#pragma once

namespace game {

// The "finish" section of the headless dump: the balloons won on the run-up, the
// numbers on the multiplier blocks, the flight's planned and travelled height, the
// best score and where the flight is.
void AddFinishDumpSection();

} // namespace game
