/*
 * Turns a billboard to match the finish-jump camera and lights it up once with a short pop.
 */
#include "finish/FinishEntryCanvas.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"
#include "game/GMgr.h"
#include "persistence/Const.h"
#include "player/PlayerController.h"

namespace game {

void FinishEntryCanvas::RotateToPlayer() {
    const PlayerController* player = PlayerController::Instance();
    if (player == nullptr || !player->finishJumpVirtualCamera) return;
    const glm::quat r = player->finishJumpVirtualCamera->transform()->Rotation();
    const glm::vec3 back = r * glm::vec3(0, 0, -1);
    const glm::vec3 up = r * glm::vec3(0, 1, 0);
    engine::Transform* self = transform();
    // The look-at points local +Z backwards from the camera and the half turn about Y flips it, so
    // the billboard ends up sharing the camera's axes.
    self->SetRotation(glm::quatLookAtLH(glm::normalize(back), up) * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
}

void FinishEntryCanvas::Activate() {
    if (activated_) return;
    activated_ = true;
    const glm::vec4 lit = Const::Colors().finishEntryBGActivated;
    for (const auto& bg : bgs)
        if (bg) bg->color = lit;
    engine::Transform* self = transform();
    // Read before the pop starts, as the second tween must return to it; the activated_ guard
    // keeps a repeat call from picking up an enlarged scale.
    const glm::vec3 scale = self->LocalScale();
    engine::Sequence pop = engine::Tweens::NewSequence();
    pop.Append(engine::Tweens::Scale(self, scale * kPopScale, kPopTime));
    pop.Append(engine::Tweens::Scale(self, scale, kSettleTime));
    pop.SetTarget(self);
    GMgr::VibrateHelium();
}

} // namespace game
