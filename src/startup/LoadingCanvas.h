#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The loading screen that stays up from the first scene until the game manager
// takes over in the main scene: a bar and "Loading N%".
class LoadingCanvas : public engine::Behaviour<LoadingCanvas, SceneSingleton<LoadingCanvas>> {
public:
    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::ui::Text> text;

    void Awake() override;

    // Shows progress 0..1; does nothing when there is no loading canvas.
    static void SetProgress(float progress);
    // "Loading 45%" for 0.456; "Loading 100%" within 0.01 of done.
    static std::string TextFor(float progress);

    float FillAmount() const { return fillAmount_; }
    const std::string& TextValue() const { return textValue_; }
    // Every text the loading screen has shown since start-up, without repeats in a
    // row: the dump and the scenario tests read the progress from it.
    static std::vector<std::string>& History();

private:
    void Show(float fillAmount, std::string label);
    float fillAmount_ = 0;
    std::string textValue_;
};

} // namespace game
