#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class ButtonBaseEventTrigger;

// The full-screen image behind the dialogs. Faded in it dims the screen and catches
// every touch, so nothing below a dialog can be pressed; faded out it lets them pass.
class DialogBackground : public engine::Behaviour<DialogBackground> {
public:
    engine::Ref<engine::ui::Image> background;
    engine::Ref<ButtonBaseEventTrigger> buttonBaseEventTrigger;
    glm::vec4 targetColor{0.0f, 0.0f, 0.0f, 0.6f};

    void Awake() override;

    void FadeIn(float time);
    void FadeOut(float time);
    void FadeInImmediately() { FadeIn(0.0f); }
    void FadeOutImmediately() { FadeOut(0.0f); }
    void OnBackgroundClicked();

    const glm::vec4& DefaultColor() const { return defaultColor; }

private:
    void FadeTo(const glm::vec4& color, bool catchTouches, float time);
    glm::vec4 defaultColor{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace game
