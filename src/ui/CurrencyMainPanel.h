#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A gem-balance label that keeps up with the balance.
class CurrencyMainPanel : public engine::Behaviour<CurrencyMainPanel> {
public:
    engine::Ref<engine::ui::Text> text;

    void Awake() override;
    void OnDestroy() override;
    bool WantsTicks() const override { return false; }

private:
    void Refresh();
};

} // namespace game
