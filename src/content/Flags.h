#pragma once
#include <string>
#include <vector>

namespace game::content {

// The country flags the rankings rows draw, painted into the sprite atlas once
// (the configuration names them: Sprites.flags).
void RegisterFlagSprites();
const std::vector<std::string>& FlagSpriteNames();

} // namespace game::content
