/*
 * Starts an endless tween that scales the object toward 0.9 and back again.
 */
#include "player/TapToHitHand.h"

#include "engine/tween/Tween.h"

namespace game {

void TapToHitHand::Start() {
    engine::Tweens::Scale(transform(), kPulseScale, kPulseTime)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
}

} // namespace game
