/*
 * Switches the overlay on or off and makes it the last sibling, so it draws over the others.
 */
#include "ui/PurchaseInProgressPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

void PurchaseInProgressPanel::ToggleActive(bool toggle) {
    GetObject()->SetActive(toggle);
    transform()->SetAsLastSibling();
}

} // namespace game
