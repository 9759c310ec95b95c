#include "startup/LoadingCanvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Sprites.h"

namespace game {

std::vector<std::string>& LoadingCanvas::History() {
    static std::vector<std::string> history;
    return history;
}

void LoadingCanvas::Awake() {
    SceneSingleton<LoadingCanvas>::Awake();
    if (IsDuplicate()) return;
    engine::DontDestroyOnLoad(GetObject());
    // An image without a sprite is a plain rectangle and ignores its fill amount, so
    // a bar given none would show full from the start: it fills the white sprite.
    if (fill && fill->sprite == nullptr) fill->sprite = engine::ui::Sprites::White();
    Show(0, "Loading 0%");
}

std::string LoadingCanvas::TextFor(float progress) {
    if (std::fabs(progress - 1.0f) < 0.01f) return "Loading 100%";
    return "Loading " + std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

void LoadingCanvas::SetProgress(float progress) {
    LoadingCanvas* canvas = Instance();
    if (canvas == nullptr) return;
    const bool done = std::fabs(progress - 1.0f) < 0.01f;
    canvas->Show(done ? 1.0f : progress, TextFor(progress));
}

void LoadingCanvas::Show(float fillAmount, std::string label) {
    // The bar jumps to the new value: any running fill animation would fight it.
    fillAmount_ = fillAmount;
    if (fill) fill->fillAmount = fillAmount;
    if (text) text->text = label;
    auto& history = History();
    if (history.empty() || history.back() != label) history.push_back(label);
    textValue_ = std::move(label);
}

} // namespace game
