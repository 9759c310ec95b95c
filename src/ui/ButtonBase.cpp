/*
 * Shrinks a button while it is held and restores it on release, driven by listeners that Awake
 * adds to the event trigger beside it. A press ends through PointerUp, through PointerUpCancelled
 * when the finger slid off, or through Update, which looks for a touch that ended while isDown_ is
 * still set. ScaleTo does the tweening for all of them.
 */
#include "ui/ButtonBase.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "ui/ButtonInput.h"

namespace game {

using engine::ui::EventTriggerType;

void ButtonBase::Awake() {
    eventTrigger = GetComponent<ButtonBaseEventTrigger>();
    ButtonBaseEventTrigger* trigger = eventTrigger.Get();
    if (trigger == nullptr) return;
    trigger->pointerUpCanceled.AddListener(this, &ButtonBase::PointerUpCancelled);
    // After the entries of the template, so the button's actions run first.
    trigger->Add(EventTriggerType::PointerDown, this, &ButtonBase::PointerDown);
    trigger->Add(EventTriggerType::PointerUp, this, &ButtonBase::PointerUp);
}

void ButtonBase::ScaleTo(float to) {
    engine::Transform* t = gobToScale.Get() != nullptr ? gobToScale->transform() : nullptr;
    if (t == nullptr) return;
    // Kills the tweens still running on this transform, so a quick release does not compete with
    // the shrink over the same scale.
    engine::Tweens::Kill(t, true);
    engine::Tweens::ScaleX(t, to, kScaleTime).SetEase(engine::Ease::OutSine);
    engine::Tweens::ScaleY(t, to, kScaleTime).SetEase(engine::Ease::OutSine);
}

void ButtonBase::PointerDown() {
    ButtonBaseEventTrigger* trigger = eventTrigger.Get();
    // An ignored press leaves isDown_ false, so Update does not answer its release either.
    if (ButtonInput::InputLocked() || trigger == nullptr || !trigger->ButtonEnabled) return;
    isDown_ = true;
    trigger->EventCanceled = false;
    if (scaleOnClick) ScaleTo(minScale.x);
}

void ButtonBase::PointerUp() {
    isDown_ = false;
    if (ButtonInput::InputLocked()) return;
    if (scaleOnClick) ScaleTo(maxScale.x);
}

void ButtonBase::PointerUpCancelled() {
    isDown_ = false;
    ButtonBaseEventTrigger* trigger = eventTrigger.Get();
    if (trigger == nullptr || !trigger->ButtonEnabled || !scaleOnClick || !gobToScale) return;
    engine::Transform* t = gobToScale->transform();
    engine::Tweens::Kill(t, true);
    // Snaps to full size at once, z included, where PointerUp eases x and y back over 0.1 s.
    t->SetLocalScale(maxScale);
    ScaleTo(maxScale.x);
}

void ButtonBase::Update() {
    // Brings the button back to rest when its release was not a click (dropped as a
    // double tap, a disabled button, a finger lifted elsewhere).
    if (isDown_ && ButtonInput::TouchUp()) PointerUp();
}

void ButtonBase::ToggleGrey(bool toggle) {
    if (engine::ui::Image* image = imageToGrey.Get())
        image->color = toggle ? glm::vec4(1.0f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
}

} // namespace game
