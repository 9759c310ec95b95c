#pragma once

namespace game::content {

// "Dialogs/QuestsDialog": today's three quests as cards with a progress bar, the
// reward and its claim button, under the gem balance.
void RegisterQuestsDialogTemplate();

} // namespace game::content
