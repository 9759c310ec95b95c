#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"

namespace engine::ui {

std::string InputField::Limited(const std::string& text) const {
    std::string out;
    std::size_t n = 0;
    for (std::uint32_t cp : DecodeUtf8(text)) {
        if (cp < 0x20 || cp == 0x7F) continue; // one line: no control characters
        if (characterLimit > 0 && n >= static_cast<std::size_t>(characterLimit)) break;
        AppendUtf8(out, cp);
        ++n;
    }
    return out;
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
        t->text = text_;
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
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
    caretTimer_ = 0;
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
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
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    UpdateLabel();
}

} // namespace engine::ui
