#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The developer panel: reached through the stored developer flag, it survives scene
// loads and offers a buttons toggle and a delete-all of the saved game.
class DeveloperTools : public engine::Behaviour<DeveloperTools> {
public:
    static inline bool DebugMode = false;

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
