#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A button with an active and an inactive look (affordable or not, say) and labels
// that show the same text in both.
class ColorButton : public engine::Behaviour<ColorButton> {
public:
    engine::Ref<engine::Object> wrapperActive;
    engine::Ref<engine::Object> wrapperInactive;
    std::vector<engine::Ref<engine::ui::Text>> texts;

    void ToggleActive(bool active);
    void SetText(const std::string& text);
    bool WantsTicks() const override { return false; }
};

} // namespace game
