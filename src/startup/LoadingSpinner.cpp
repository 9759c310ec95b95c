#include "startup/LoadingSpinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void LoadingSpinner::Update() {
    // Unscaled: the spinner must keep turning while an ad holds game time.
    if (secondsPerTurn <= 0) return;
    transform()->Rotate({0.0f, 0.0f, 360.0f / secondsPerTurn * engine::Time::UnscaledDeltaTime()});
}

} // namespace game
