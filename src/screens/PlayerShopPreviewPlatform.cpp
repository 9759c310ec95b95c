/*
 * Runs the shop's preview stage, which shows either a dancing character with its helmet or a
 * balloon on its string. Start picks the helmet preview for the stored variant and sets the
 * balloon swaying; LateUpdate then keeps the string's end on it. EnableHelmet and EnableBalloon
 * each turn the camera on, show their own objects and hide the other's, so either can follow the
 * other.
 */
#include "screens/PlayerShopPreviewPlatform.h"

#include "engine/tween/Tween.h"
#include "persistence/Storage.h"
#include "util/TransformUtils.h"

namespace game {
namespace {

engine::Object* ObjectOf(const engine::Ref<SkinPreview_ActiveInactive>& preview) {
    return preview ? preview->GetObject() : nullptr;
}

// Null when the preview is unset or has no models, so callers test the result before moving
// anything.
engine::Transform* ModelsOf(const engine::Ref<SkinPreview_ActiveInactive>& preview) {
    return preview ? preview->parentOfModelsTransform.Get() : nullptr;
}

} // namespace

void PlayerShopPreviewPlatform::Start() {
    skinPreviewActiveInactiveHelmet =
        Storage::ABTestWoman.Value() ? skinPreviewActiveInactiveHelmetWoman : skinPreviewActiveInactiveHelmetDefault;
    animator = animatorDefault;
    if (animatorDefault) Show(animatorDefault->GetObject(), !Storage::ABTestWoman.Value());
    SetDanceParameters();
    if (engine::Transform* models = ModelsOf(skinPreviewActiveInactiveBalloon)) {
        // The sideways sway is measured from the resting x, while the vertical one heads for a
        // fixed height. Two separate endless tweens let each axis keep its own duration.
        const glm::vec3 at = models->LocalPosition();
        engine::Tweens::LocalMoveY(models, kBobY, kBobYTime).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
        engine::Tweens::LocalMoveX(models, at.x + kBobX, kBobXTime)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
}

void PlayerShopPreviewPlatform::LateUpdate() {
    engine::LineRenderer* line = previewBalloonLineRenderer.Get();
    engine::Transform* models = ModelsOf(skinPreviewActiveInactiveBalloon);
    // The string's end is point 1, so the line needs at least two points. It is copied every frame
    // because the tweens keep moving the balloon.
    if (line != nullptr && models != nullptr && line->PositionCount() > 1) line->SetPosition(1, models->LocalPosition());
}

void PlayerShopPreviewPlatform::SetDanceParameters() {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    a->SetBool("Grounded", true);
    a->SetBool("Idle", false);
    a->SetBool("Dance", true);
    a->SetLayerWeight(1, 0.0f);
}

void PlayerShopPreviewPlatform::EnableHelmet() {
    Show(cam.Get(), true);
    Show(ObjectOf(skinPreviewActiveInactiveHelmet), true);
    // The balloon view hides the dancer; the stored A/B flag keeps the default one off.
    if (animator) Show(animator->GetObject(), !Storage::ABTestWoman.Value());
    Show(ObjectOf(skinPreviewActiveInactiveBalloon), false);
    if (previewBalloonLineRenderer) Show(previewBalloonLineRenderer->GetObject(), false);
    // The dancer may just have come back from being hidden by the balloon view, so the dance state
    // is set again.
    SetDanceParameters();
}

void PlayerShopPreviewPlatform::EnableBalloon() {
    Show(cam.Get(), true);
    Show(ObjectOf(skinPreviewActiveInactiveBalloon), true);
    if (previewBalloonLineRenderer) Show(previewBalloonLineRenderer->GetObject(), true);
    Show(ObjectOf(skinPreviewActiveInactiveHelmet), false);
    if (animator) Show(animator->GetObject(), false);
}

void PlayerShopPreviewPlatform::DisableCamera() { Show(cam.Get(), false); }

bool PlayerShopPreviewPlatform::BalloonShown() const {
    const engine::Object* o = ObjectOf(skinPreviewActiveInactiveBalloon);
    // Asks about the whole hierarchy, so a balloon switched on under an inactive parent does not
    // count as shown.
    return o != nullptr && o->ActiveInHierarchy();
}

} // namespace game
