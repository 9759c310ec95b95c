/*
 * Turns pointer events into state, tint and change events for buttons, toggles and sliders. The
 * base class tracks whether the control is pressed and whether the pointer is inside, and
 * ApplyTint derives the colour from both. Toggle and Slider store their value first, refresh their
 * visuals through ApplyLayout, and only then notify listeners. The WithoutNotify setters stop
 * before that last step.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(GetObject()).interactable; }

bool Selectable::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::PointerDown || kind == EventTriggerType::PointerUp ||
           kind == EventTriggerType::PointerEnter || kind == EventTriggerType::PointerExit;
}

// Disabled wins over pressed, and pressed shows only while the pointer is inside: sliding off a
// held control restores the normal tint, and sliding back darkens it again. Toggle and Slider also
// call this from ApplyLayout, which picks up a changed interactable flag.
void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    if (!IsInteractable()) g->stateTint = colors.disabledColor;
    else if (pressed_ && inside_) g->stateTint = colors.pressedColor;
    else g->stateTint = colors.normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    // A press implies the pointer is inside, so the pressed tint does not depend on an earlier
    // enter event.
    inside_ = true;
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Not guarded by IsInteractable, so a control disabled during a press still lets go of it.
    pressed_ = false;
    ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyTint();
}
void Selectable::OnDisable() {
    pressed_ = false;
    inside_ = false;
    ApplyTint();
}

bool Button::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::PointerClick || Selectable::HandlesEvent(kind);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

bool Toggle::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::PointerClick || Selectable::HandlesEvent(kind);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ApplyLayout();
}

// Setting the current state again does nothing, so listeners hear real changes only, and IsOn
// already returns the new state when they run.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::ApplyLayout() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
    ApplyTint();
}

float Slider::Clamp(float v) const {
    // Ordering the bounds allows minValue above maxValue, since std::clamp requires low <= high.
    // NaN is replaced first because clamping would let it through.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamps again on reading, because the bounds and wholeNumbers are public fields that may change
// after the value was stored.
float Slider::Value() const { return Clamp(value_); }

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    ApplyLayout();
}

// Compares the values as read, so with wholeNumbers a move from 60.2 to 60.4 stays at 60 and
// raises no event.
void Slider::SetValue(float v) {
    const float before = Value();
    SetValueWithoutNotify(v);
    if (Value() != before) onValueChanged.Invoke(Value());
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero. Reversed bounds work: from 100 to 0, a value of 25 gives
    // -75 / -100 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

bool Slider::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::Drag || kind == EventTriggerType::InitializePotentialDrag || Selectable::HandlesEvent(kind);
}

void Slider::SetFromPointer(const PointerEventData& d) {
    // Measured on the fill's parent (the fill area) when there is one, else the slider.
    const RectTransform* area = fillRect ? fillRect->ParentRect() : nullptr;
    if (area == nullptr) area = RectOf(GetObject());
    if (area == nullptr) return;
    const glm::vec3 local = area->transform()->InverseTransformPoint(glm::vec3(d.position, 0.0f));
    const Rect r = area->GetRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // Gives the pointer's fraction along the area, 0 if the area has no size. For an area with x =
    // -350 and width 700, a local x of 70 gives 420 / 700 = 0.6; RightToLeft turns that into 0.4.
    float n = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

// The value jumps to the pressed point at once, without waiting for a drag.
void Slider::OnPointerDown(PointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (IsInteractable()) SetFromPointer(d);
}

void Slider::OnDrag(PointerEventData& d) {
    if (IsInteractable()) SetFromPointer(d);
}

// Places fill and handle purely through anchors, so they follow the parent's size. At n = 0.25 the
// fill spans 0 to 0.25 and the handle sits at 0.25; reversed, the fill spans 0.75 to 1 and the
// handle sits at 0.75. Anchors that already match are not written again.
void Slider::ApplyLayout() {
    const float n = NormalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.Get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        if (reverse) mn[axis] = 1 - n;
        else mx[axis] = n;
        if (f->AnchorMin() != mn || f->AnchorMax() != mx) f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.Get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        mn[axis] = mx[axis] = reverse ? 1 - n : n;
        if (h->AnchorMin() != mn || h->AnchorMax() != mx) h->SetAnchors(mn, mx);
    }
    ApplyTint();
}

} // namespace engine::ui
