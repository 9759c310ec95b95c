/*
 * Switches looks by activating one wrapper and deactivating the other, and writes one text to
 * every label, skipping references that are unset.
 */
#include "ui/ColorButton.h"

namespace game {

void ColorButton::ToggleActive(bool active) {
    if (engine::Object* a = wrapperActive.Get()) a->SetActive(active);
    if (engine::Object* i = wrapperInactive.Get()) i->SetActive(!active);
}

void ColorButton::SetText(const std::string& text) {
    for (const engine::Ref<engine::ui::Text>& label : texts)
        if (engine::ui::Text* t = label.Get()) t->text = text;
}

} // namespace game
