#pragma once

namespace game::content {

// "Dialogs/SettingsDialog": the sound and vibration switches, the privacy page and
// the maker's pages; the version line doubles as the developer switch.
void RegisterSettingsDialogTemplate();

} // namespace game::content
