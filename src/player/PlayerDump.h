#pragma once

namespace game {

// The "player", "balloon" and "sensors" sections of the headless dump.
void AddPlayerDumpSections();

} // namespace game
