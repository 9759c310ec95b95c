#pragma once

namespace game {

// The two touch-input flags every button obeys: whether the game has locked all
// touch input, and whether a touch ended in this frame. The touch-input singleton
// owns them in the game; the buttons read them only here, so that singleton can
// take over this one place.
struct ButtonInput {
    // Set by whoever locks the screen (a running ad, a finish sequence).
    static inline bool inputLocked = false;

    static bool InputLocked();
    // A finger lifted, or the left mouse button went up, in this frame.
    static bool TouchUp();
};

} // namespace game
