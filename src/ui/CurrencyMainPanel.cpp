/*
 * Rewrites a label from the stored balance whenever that balance changes or a level loads.
 */
#include "ui/CurrencyMainPanel.h"

#include <string>

#include "game/GMgr.h"
#include "persistence/Storage.h"

namespace game {

// Does not refresh by itself, so the label keeps its initial text until the first event.
void CurrencyMainPanel::Awake() {
    Storage::OnCurrencyMainChanged.Add(this, &CurrencyMainPanel::Refresh);
    GMgr::OnLevelLoaded.Add(this, &CurrencyMainPanel::Refresh);
}

void CurrencyMainPanel::OnDestroy() {
    Storage::OnCurrencyMainChanged.Remove(this, &CurrencyMainPanel::Refresh);
    GMgr::OnLevelLoaded.Remove(this, &CurrencyMainPanel::Refresh);
}

void CurrencyMainPanel::Refresh() {
    if (text) text->text = std::to_string(Storage::CurrencyMain());
}

} // namespace game
