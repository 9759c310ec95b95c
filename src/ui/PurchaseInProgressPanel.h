#pragma once
#include "engine/core/Component.h"

namespace game {

// A plain overlay that can be put on top of everything while a purchase runs.
class PurchaseInProgressPanel : public engine::Behaviour<PurchaseInProgressPanel> {
public:
    void ToggleActive(bool toggle);
    void Show() { ToggleActive(true); }
    void Hide() { ToggleActive(false); }
    bool WantsTicks() const override { return false; }
};

} // namespace game
