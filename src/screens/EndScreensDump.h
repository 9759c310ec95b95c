#pragma once

namespace game {

// The "rankings" and "worldProgress" sections of --dump.
void AddEndScreensDumpSection();

} // namespace game
