/*
 * On the first player contact, hides the sign, sinks the cap and passes this button to the fly
 * trigger.
 */
#include "finish/FinishFlyButton.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "finish/AB52_FlyTrigger.h"
#include "player/PlayerController.h"

namespace game {
namespace {
constexpr float kPressDepth = 0.12f;
constexpr float kPressTime = 0.15f;
} // namespace

void FinishFlyButton::OnTriggerEnter(engine::Collider& other) {
    if (activated_ || other.GetObject()->GetComponent<PlayerController>() == nullptr) return;
    // Set before anything else, so further contacts cannot press the cap deeper or launch again.
    activated_ = true;
    if (sign) sign->SetActive(false);
    if (cap) engine::Tweens::LocalMoveY(cap.Get(), cap->LocalPosition().y - kPressDepth, kPressTime);
    if (finishFlyTrigger) finishFlyTrigger->Fly(this);
}

} // namespace game
