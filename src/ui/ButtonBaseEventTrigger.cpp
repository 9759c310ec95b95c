/*
 * Filters raw pointer events before they run a button's entries. EventCanceled carries a slide-off
 * from the exit to the release, which then invokes pointerUpCanceled in place of the click.
 */
#include "ui/ButtonBaseEventTrigger.h"

#include <cmath>

#include "engine/core/Time.h"
#include "ui/ButtonInput.h"

namespace game {

void ButtonBaseEventTrigger::OnPointerDown(engine::ui::PointerEventData& data) {
    if (ButtonInput::InputLocked()) return;
    EventCanceled = false;
    Execute(engine::ui::EventTriggerType::PointerDown, data);
}

void ButtonBaseEventTrigger::OnPointerExit(engine::ui::PointerEventData& data) {
    if (ButtonInput::InputLocked()) return;
    EventCanceled = true;
    Execute(engine::ui::EventTriggerType::PointerExit, data);
}

void ButtonBaseEventTrigger::OnPointerUp(engine::ui::PointerEventData& data) {
    // Tested before the lock, so a cancelled press is cleaned up even while input is locked.
    if (EventCanceled) {
        EventCanceled = false;
        pointerUpCanceled.Invoke();
        return;
    }
    if (ButtonInput::InputLocked() || !ButtonEnabled) return;
    const float now = engine::Time::GameTime() * 1000.0f;
    // A dropped click does not move previousClickTime: after a click at 1000 ms, one at 1150 is
    // dropped and one at 1210 passes.
    if (std::abs(now - previousClickTime) < kDoubleClickMs) return;
    previousClickTime = now;
    Execute(engine::ui::EventTriggerType::PointerUp, data);
}

} // namespace game
