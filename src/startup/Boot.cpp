#include "startup/Boot.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace game {

bool Boot(engine::World& world, const engine::AppOptions& /*options*/) {
    if (!engine::SceneManager::Exists(kFirstSceneName)) {
        engine::SceneManager::Register(kFirstSceneName, [](engine::World& w) { w.CreateObject("Main Camera"); });
    }
    world.Scenes().LoadSceneNow(kFirstSceneName);
    return true;
}

engine::App::Game MakeGame() {
    engine::App::Game g;
    g.title = "Helium Dash";
    g.start = Boot;
    return g;
}

} // namespace game
