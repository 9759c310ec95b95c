/*
 * Builds a video button's entrance from overlapping tweens, skipping a part whose Ref is empty;
 * Update can replay it from a developer key.
 */
#include "ui/VideoAnimationPanel.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"
#include "startup/DeveloperTools.h"

namespace game {

using engine::Tweens;

void VideoAnimationPanel::Animate() {
    engine::Transform* c = circle.Get() != nullptr ? circle->transform() : nullptr;
    engine::Transform* b = button.Get() != nullptr ? button->transform() : nullptr;
    // Shrunk at once, because its own tween waits 0.8 s and the button would otherwise stay
    // visible until then.
    if (b != nullptr) b->SetLocalScale(glm::vec3(0.0f));
    if (c != nullptr) {
        c->SetLocalScale(glm::vec3(0.0f));
        // A whole turn: the shortest-way rotation would not move at all.
        Tweens::LocalRotate(c, {0, 0, -360}, 0.7f, engine::RotateMode::LocalAxisAdd);
        Tweens::Scale(c, 1.0f, 0.7f).SetEase(engine::Ease::OutElastic);
    }
    // The delay starts the pop 0.1 s after the circle's 0.7 s spin has ended.
    if (b != nullptr) Tweens::Scale(b, 1.0f, 0.2f).SetEase(engine::Ease::OutBack).SetDelay(0.8f);
    if (engine::ui::Image* image = bg.Get()) engine::ui::UITweens::Fade(image, 0.8f, 0.7f).SetDelay(0.2f);
}

void VideoAnimationPanel::Update() {
    if (DeveloperTools::KeysOn() && engine::Input::GetKeyDown(engine::Key::W)) Animate();
}

} // namespace game
