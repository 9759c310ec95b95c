#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// Tints for a control's states; they multiply the target graphic's colour.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the controls the player operates. A control reacts only while it and the
// canvas groups above it are interactable.
class Selectable : public BehaviourBase<Selectable>, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    bool WantsTicks() const override { return false; }
    bool HandlesEvent(EventTriggerType kind) const override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnDisable() override;

protected:
    void ApplyTint();
    bool pressed_ = false;
    bool inside_ = false;
};

class Button : public Behaviour<Button, Selectable> {
public:
    UIEvent<> onClick;
    bool HandlesEvent(EventTriggerType kind) const override;
    void OnPointerClick(PointerEventData&) override;
};

class Toggle : public Behaviour<Toggle, Selectable>, public LayoutController {
public:
    // Shown while on (the check mark).
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnPointerClick(PointerEventData&) override;
    void ApplyLayout() override;

private:
    bool isOn_ = true;
};

// A value between minValue and maxValue shown by a fill rectangle and a handle,
// dragged by the pointer.
class Slider : public Behaviour<Slider, Selectable>, public LayoutController {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    // Always within [minValue, maxValue] (rounded with wholeNumbers), whatever was set.
    float Value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnPointerDown(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void ApplyLayout() override;

private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEventData& d);
    float value_ = 0.0f;
};

} // namespace engine::ui
