#include "ui/ButtonInput.h"

#include "engine/input/Input.h"
#include "player/Controls.h"

namespace game {

// In a scene with touch input the buttons obey its flags, so a lock set there (an
// ad, a finish) stops every button too. Screens without it (developer scenes,
// tests of the buttons alone) fall back to the static lock and the engine's input.
bool ButtonInput::InputLocked() {
    if (const Controls* controls = Controls::Instance()) return controls->InputLocked || inputLocked;
    return inputLocked;
}

bool ButtonInput::TouchUp() {
    if (const Controls* controls = Controls::Instance()) return controls->TouchUp;
    if (engine::Input::GetMouseButtonUp(0)) return true;
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) return true;
    return false;
}

} // namespace game
