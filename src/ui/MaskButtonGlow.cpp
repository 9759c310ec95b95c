/*
 * Reads the placed local x once and loops a tween to its negative: -80 runs to 80.
 */
#include "ui/MaskButtonGlow.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void MaskButtonGlow::Start() {
    leftX = transform()->LocalPosition().x;
    rightX = -leftX;
    engine::Tweens::LocalMoveX(transform(), rightX, kSweepTime).SetLoops(-1, engine::LoopType::Restart);
}

} // namespace game
