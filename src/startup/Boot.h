#pragma once
#include "engine/app/App.h"
#include "game/LevelFile.h"

namespace game {

// Name of the scene the game starts in.
inline constexpr const char* kFirstSceneName = "Brelok_FirstScene";

// Registers the scenes and templates and loads the first scene.
bool Boot(engine::World& world, const engine::AppOptions& options);
// The program description: title, extra command-line options, start.
engine::App::Game MakeGame();

// The level lists read from data/levels/index.json at start-up.
LevelIndex& LevelLists();
// Loads the configuration asset and the level files and registers scenes and
// templates; everything Boot does except opening the store and the first scene.
// Tests call it with their own world.
bool LoadContent(engine::World& world, std::string* error);
// Adds the dump sections of the game (game manager, level, saved state, loading).
void AddDumpSections();

} // namespace game
