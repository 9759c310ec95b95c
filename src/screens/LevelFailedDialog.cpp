#include "screens/LevelFailedDialog.h"

namespace game {

void LevelFailedDialog::Initialize() {}
void LevelFailedDialog::SkipLevelClicked() {}
void LevelFailedDialog::NoThanksClicked() {}

} // namespace game
