#include "startup/GameSettings.h"

#include "engine/core/Log.h"
#include "persistence/Storage.h"

namespace game {

void GameSettings::Awake() {
    SceneSingleton<GameSettings>::Awake();
    if (IsDuplicate()) return;
    SoundEnabled = Storage::SoundEnabled.Value();
    VibrationEnabled = Storage::VibrationEnabled.Value();
}

void GameSettings::OpenSettingsDialog() { engine::Log::Info("Settings dialog requested"); }

} // namespace game
