/*
 * Keeps a global table of scene builders and, per world, at most one pending load. A load request
 * only records the scene; EndOfFrame advances it and calls Activate, which unloads the old scene,
 * builds the new one and raises OnSceneLoaded. LoadSceneNow goes straight to Activate.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::unordered_map<std::string, SceneManager::Builder>& Builders() {
    static std::unordered_map<std::string, SceneManager::Builder> builders;
    return builders;
}
// A background load takes a few frames to reach the point where it waits for activation.
constexpr float kProgressPerFrame = 0.3f;
} // namespace

void SceneManager::Register(std::string name, Builder builder) { Builders()[std::move(name)] = std::move(builder); }

bool SceneManager::Exists(std::string_view name) { return Builders().count(std::string(name)) != 0; }

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!Exists(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered; it cannot be loaded");
        return nullptr;
    }
    // A new request replaces the pending one, whose handle then stops advancing and never reports
    // isDone.
    pending_ = std::make_shared<AsyncLoad>();
    pending_->scene = std::string(name);
    return pending_;
}

void SceneManager::LoadScene(std::string_view name) {
    // Starting at 0.9 skips the climb, so the next EndOfFrame activates the scene.
    if (auto load = LoadSceneAsync(name)) load->progress = 0.9f;
}

void SceneManager::LoadSceneNow(std::string_view name) {
    if (!Exists(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered; it cannot be loaded");
        return;
    }
    pending_.reset();
    Activate(std::string(name));
}

void SceneManager::EndOfFrame() {
    if (!pending_) return;
    std::shared_ptr<AsyncLoad> load = pending_;
    // From 0 the progress goes 0.3, 0.6, 0.9, so an allowed load activates on its third call. The
    // small tolerance below absorbs float rounding.
    if (load->progress < 0.9f) load->progress = std::min(0.9f, load->progress + kProgressPerFrame);
    if (load->progress >= 0.9f - 1e-6f && load->allowSceneActivation) {
        // Cleared before activation, so a load requested by the builder or a hook handler is kept
        // as the next pending one.
        pending_.reset();
        Activate(load->scene);
        load->progress = 1.0f;
        load->isDone = true;
    }
}

void SceneManager::Activate(const std::string& name) {
    // Unload first on its own, so the old scene is freed before the new one is built.
    world_.UnloadScene(activeIndex_);
    World::Busy busy(world_);
    activeIndex_ = nextIndex_++;
    activeName_ = name;
    // A copy, so registering the same name during the build cannot replace the function that is
    // running.
    const Builder builder = Builders()[name];
    if (builder) builder(world_);
    OnSceneLoaded.Raise(name);
}

} // namespace engine
