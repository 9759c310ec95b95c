/*
 * Runs the editing session of a text box. Activation stores the current text and starts the caret
 * timer; each Update then turns that frame's keys into a candidate text and passes it through
 * SetText, which cuts it, refreshes the label and reports a change. Return, Escape, deselection,
 * disabling and lost interactability all end in DeactivateInputField, which raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

std::string InputField::Limited(const std::string& text) const {
    if (characterLimit <= 0) return text;
    // Cut whole code points only, keeping every byte before the cut as it came.
    std::size_t end = 0;
    // A malformed byte counts as one character, so the loop always advances. With limit 2, "a"
    // plus a two-byte letter gives end = 3.
    for (int n = 0; end < text.size() && n < characterLimit; ++n) {
        const std::size_t len = Utf8SequenceLength(text, end);
        end += len == 0 ? 1 : len;
    }
    return text.substr(0, end);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Limited(text);
    UpdateLabel();
}

void InputField::SetText(const std::string& text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;
        t->text = LiteralText(text_);
        // The caret blinks about twice a second while editing.
        t->showCaret = focused_ && static_cast<int>(caretTimer_ / 0.53f) % 2 == 0;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

bool InputField::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::Select || kind == EventTriggerType::Deselect || Selectable::HandlesEvent(kind);
}

void InputField::OnPointerDown(PointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (IsInteractable()) ActivateInputField();
}

void InputField::ActivateInputField() {
    // A repeated call must not retake original_, or Escape would restore half-edited text.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
    caretTimer_ = 0;
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before deselecting: OnDeselect may call back in here, and the check above then keeps
    // onEndEdit from being raised twice.
    focused_ = false;
    UpdateLabel();
    if (EventSystem* es = EventSystem::Current(); es != nullptr && es->CurrentSelected() == GetObject())
        es->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    caretTimer_ += Time::UnscaledDeltaTime();
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        SetText(original_);
        DeactivateInputField();
        return;
    }
    std::string next = text_;
    if (Input::GetKeyDown(Key::Backspace)) PopUtf8(next);
    next += Input::InputString();
    if (next != text_) {
        SetText(next);
        caretTimer_ = 0;
    }
    // Handled after the typed characters, so onEndEdit includes those of the same frame.
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    UpdateLabel();
}

} // namespace engine::ui
