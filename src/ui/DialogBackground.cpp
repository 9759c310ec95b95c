#include "ui/DialogBackground.h"

#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"
#include "ui/DialogMgr.h"

namespace game {

void DialogBackground::Awake() {
    if (engine::ui::Image* image = background.Get()) image->raycastTarget = false;
}

void DialogBackground::FadeIn(float time) { FadeTo(targetColor, true, time); }
void DialogBackground::FadeOut(float time) { FadeTo(defaultColor, false, time); }

void DialogBackground::FadeTo(const glm::vec4& color, bool catchTouches, float time) {
    engine::ui::Image* image = background.Get();
    if (image == nullptr) return;
    image->raycastTarget = catchTouches;
    engine::Tweens::Kill(image);
    // A zero-time fade is a jump: the next frame must not still show the old dimming.
    if (time <= 0.0f) image->color = color;
    else engine::ui::UITweens::Color(image, color, time);
}

void DialogBackground::OnBackgroundClicked() {
    if (DialogMgr* mgr = DialogMgr::Instance()) mgr->OnDialogBackgroundClicked();
}

} // namespace game
