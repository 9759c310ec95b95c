#pragma once

namespace game {

// The "levelCompleted" section of the headless dump: what the last level-completed
// dialog paid (its three lines and the multiplier) and how far it moved the gift,
// balloon and world bars.
void AddLevelCompletedDumpSection();

} // namespace game
