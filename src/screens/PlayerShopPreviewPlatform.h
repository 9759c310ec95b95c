#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Effects.h"
#include "persistence/SceneSingleton.h"
#include "persistence/SkinPreview_ActiveInactive.h"

namespace game {

// The little stage the shop (and the level-completed dialog) film the looks on: the
// character dancing in the worn helmet, or the worn balloon bobbing on its string.
// It stands away from the track; showing cam makes the main camera film it.
class PlayerShopPreviewPlatform : public engine::Behaviour<PlayerShopPreviewPlatform, SceneSingleton<PlayerShopPreviewPlatform>> {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> animatorDefault;
    engine::Ref<engine::Object> cam;
    engine::Ref<SkinPreview_ActiveInactive> skinPreviewActiveInactiveHelmetDefault;
    engine::Ref<SkinPreview_ActiveInactive> skinPreviewActiveInactiveHelmetWoman;
    engine::Ref<SkinPreview_ActiveInactive> skinPreviewActiveInactiveHelmet;
    engine::Ref<SkinPreview_ActiveInactive> skinPreviewActiveInactiveBalloon;
    engine::Ref<engine::LineRenderer> previewBalloonLineRenderer;

    // The balloon's bob: up to this local y and this far sideways, back and forth.
    static constexpr float kBobY = 0.3f;
    static constexpr float kBobYTime = 1.5f;
    static constexpr float kBobX = 0.1f;
    static constexpr float kBobXTime = 1.2f;

    void Start() override;
    // After the tweens have moved the balloon this frame, so the string never lags.
    void LateUpdate() override;

    void EnableHelmet();
    void EnableBalloon();
    void DisableCamera();
    // Whether the main camera films the stage now.
    bool CameraShown() const { return cam && cam->ActiveSelf(); }
    bool BalloonShown() const;

private:
    void SetDanceParameters();
};

} // namespace game
