#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/ButtonBaseEventTrigger.h"

namespace game {

// The pressed-down feel of a button: gobToScale shrinks to 90 % while the button is
// held and springs back on release. Sits beside a ButtonBaseEventTrigger, whose
// entries carry the button's actions.
class ButtonBase : public engine::Behaviour<ButtonBase> {
public:
    bool scaleOnClick = true;
    engine::Ref<engine::Object> gobToScale;
    engine::Ref<engine::ui::Image> imageToGrey;
    static constexpr glm::vec3 minScale{0.9f, 0.9f, 0.9f};
    static constexpr glm::vec3 maxScale{1.0f, 1.0f, 1.0f};
    static constexpr float kScaleTime = 0.1f;

    bool IsDown() const { return isDown_; }
    // Locks the button while an animation or an ad runs.
    void SetButtonEnabled(bool enabled) {
        if (ButtonBaseEventTrigger* t = eventTrigger.Get()) t->ButtonEnabled = enabled;
    }
    ButtonBaseEventTrigger* EventTrigger() const { return eventTrigger.Get(); }

    void Awake() override;
    void Update() override;

    void PointerDown();
    void PointerUp();
    void ToggleGrey(bool toggle);

private:
    void PointerUpCancelled();
    void ScaleTo(float to);

    engine::Ref<ButtonBaseEventTrigger> eventTrigger;
    bool isDown_ = false;
};

} // namespace game
