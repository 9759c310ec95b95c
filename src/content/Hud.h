#pragma once
#include "engine/core/World.h"

namespace game::content {

// The main scene's HUD on the canvas `hud` (which carries the UIMgr): the
// before-battle screen with the gem balance, the two upgrades, shop, quests and
// the start prompt, and the during-battle screen with the race bar, the helium
// counter, the gem label and the keys.
void BuildHud(engine::World& w, engine::Object* hud);

// The "hud" section of the headless dump.
void AddHudDumpSection();

} // namespace game::content
