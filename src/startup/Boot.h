#pragma once
#include "engine/app/App.h"

namespace game {

// Name of the scene the game starts in.
inline constexpr const char* kFirstSceneName = "Brelok_FirstScene";

// Registers the scenes and templates and loads the first scene.
bool Boot(engine::World& world, const engine::AppOptions& options);
// The program description: title, extra command-line options, start.
engine::App::Game MakeGame();

} // namespace game
