#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The developer panel: reached through the stored developer flag, it survives scene
// loads and offers a buttons toggle and a delete-all of the saved game.
class DeveloperTools : public engine::Behaviour<DeveloperTools> {
public:
    // Developer mode, from the stored flag at start-up (the settings' version line).
    static inline bool DebugMode = false;
    // --developer: the developer keys without the confirmation screen, for scripts,
    // tests and benchmarks.
    static inline bool CommandLineKeys = false;

    // The developer keys (C, W, Q, M, T, V, H, J) act only in developer mode: a phone
    // has no keyboard, but every desktop or browser player has one.
    static bool KeysOn() { return DebugMode || CommandLineKeys; }

    engine::Ref<engine::Object> buttonsWrapper;
    engine::Ref<engine::Object> eventSystem;

    void Awake() override;
    void OnDestroy() override;

    void ToggleButtonsWrapper();
    void DeleteAllPrefs();

private:
    void OnSceneLoaded(const std::string& scene);
};

} // namespace game
