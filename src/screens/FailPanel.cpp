#include "screens/FailPanel.h"

namespace game {

void FailPanel::Update() {}
void FailPanel::Animate() {}

} // namespace game
