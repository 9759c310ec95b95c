/*
 * Copies the stored sound and vibration choices into memory, passes the configured links to
 * BrelokConstants, and opens the settings dialog on request.
 */
#include "startup/GameSettings.h"

#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "screens/SettingsDialog.h"
#include "startup/BrelokConstants.h"
#include "ui/DialogMgr.h"

namespace game {

void GameSettings::Awake() {
    SceneSingleton<GameSettings>::Awake();
    if (IsDuplicate()) return;
    SoundEnabled = Storage::SoundEnabled.Value();
    VibrationEnabled = Storage::VibrationEnabled.Value();
    // Relies on the configuration being loaded, which Boot does before the first scene.
    BrelokConstants::Configure(Const::Links());
}

void GameSettings::OpenSettingsDialog() {
    SettingsDialog* dialog = DialogMgr::Create<SettingsDialog>();
    if (dialog == nullptr) return;
    dialog->Initialize();
    dialog->RequestShow();
}

} // namespace game
