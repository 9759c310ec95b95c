#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/events/Hook.h"

namespace engine {

class World;

// A scene loading in the background. Progress climbs to 0.9 and stops there until
// activation is allowed; the scene then becomes active at the end of that frame.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

// Scenes are registered by name as builder functions. Loading one replaces the
// active scene: its objects are destroyed, persistent ones stay.
class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    static void Register(std::string name, Builder builder);
    static bool Exists(std::string_view name);

    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    // Activates at the end of the current frame.
    void LoadScene(std::string_view name);
    // Activates now: for start-up and tests.
    void LoadSceneNow(std::string_view name);

    const std::string& ActiveSceneName() const { return activeName_; }
    int ActiveScene() const { return activeIndex_; }

    // Raised with the scene's name once it is active and its objects have woken.
    Hook<const std::string&> OnSceneLoaded;

    // The frame's end (World::Step).
    void EndOfFrame();

private:
    friend class World;
    explicit SceneManager(World& world) : world_(world) {}
    void Activate(const std::string& name);

    World& world_;
    std::string activeName_;
    int activeIndex_ = 0;
    int nextIndex_ = 1;
    std::shared_ptr<AsyncLoad> pending_;
};

} // namespace engine
