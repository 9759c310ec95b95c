#pragma once
#include "engine/core/World.h"

namespace game::content {

// The gear button on the before-battle screen, top left, that opens the settings.
void BuildSettingsButton(engine::World& w, engine::Object* beforeBattleUI);

// The scene's quest manager (its creation is the daily draw).
void BuildQuestManager(engine::World& w);

// The "quests" and "chests" sections of the headless dump.
void AddMetaDumpSections();

} // namespace game::content
