#pragma once
#include "persistence/SceneSingleton.h"

namespace game {

// The sound and vibration switches in memory; the haptics read VibrationEnabled.
class GameSettings : public engine::Behaviour<GameSettings, SceneSingleton<GameSettings>> {
public:
    bool SoundEnabled = true;
    bool VibrationEnabled = true;

    void Awake() override;
    // Creates the settings dialog, sets it up and asks for it to show.
    void OpenSettingsDialog();
};

} // namespace game
