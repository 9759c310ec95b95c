#include "ui/ButtonInput.h"

#include "engine/input/Input.h"

namespace game {

bool ButtonInput::TouchUp() {
    if (engine::Input::GetMouseButtonUp(0)) return true;
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) return true;
    return false;
}

} // namespace game
