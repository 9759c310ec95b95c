#pragma once
#include "engine/ui/EventTrigger.h"

namespace game {

// The pointer-event dispatcher of every game button. It filters what reaches the
// button's entries: nothing while touch input is locked, no click from a press
// that slid off the button, none from a disabled button, and a second click within
// 200 ms is dropped (a nervous double tap must not buy twice).
class ButtonBaseEventTrigger : public engine::Behaviour<ButtonBaseEventTrigger, engine::ui::EventTrigger> {
public:
    bool EventCanceled = false;
    // Runs instead of the click when a cancelled press is released. An event rather
    // than a bare callback, so a copied button calls its own copy of the listener.
    engine::ui::UIEvent<> pointerUpCanceled;
    bool ButtonEnabled = true;

    static constexpr float kDoubleClickMs = 200.0f;

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerExit(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

private:
    float previousClickTime = 0.0f; // milliseconds of game time
};

} // namespace game
