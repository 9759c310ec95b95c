#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// A one-line text box. A press selects it and starts editing; typed text comes from
// Input::InputString, Backspace deletes the last character, Return ends editing,
// Escape puts back the text it had when editing began and ends editing, and a press
// anywhere else ends editing too. onEndEdit carries the final text. The text keeps
// the bytes it was given (cut only at the character limit, between code points);
// the label shows it literally (rich text off, see LiteralText), so a typed
// "<color=...>" or a line break stays as typed and on one line.
class InputField : public Behaviour<InputField, Selectable> {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder; // shown while the text is empty
    int characterLimit = 0;   // 0: no limit (in code points, not bytes)
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    bool WantsTicks() const override { return true; }
    const std::string& GetText() const { return text_; }
    // Cut to the character limit; raises onValueChanged when the text changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnPointerDown(PointerEventData& d) override;
    void OnSelect(PointerEventData&) override { ActivateInputField(); }
    void OnDeselect(PointerEventData&) override { DeactivateInputField(); }
    void Start() override { UpdateLabel(); }
    void Update() override;
    void OnDisable() override;

private:
    std::string Limited(const std::string& text) const;
    void UpdateLabel();
    std::string text_;
    std::string original_;
    bool focused_ = false;
    float caretTimer_ = 0.0f;
};

} // namespace engine::ui
