#include "screens/ProgressionPanel.h"

namespace game {

void ProgressionPanelEntry::SetState(ProgressionPanelEntryState state) { state_ = state; }

void ProgressionPanel::Awake() {}
void ProgressionPanel::OnDestroy() {}
void ProgressionPanel::Refresh() {}

} // namespace game
