#pragma once

namespace game::content {

// "Dialogs/ChestsDialog": the chest round, nine chests in a 3 x 3 grid under the
// keys left, the gem balance and the look prize, with the extra-keys offer below.
void RegisterChestsDialogTemplate();

} // namespace game::content
