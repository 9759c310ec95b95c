#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The full-screen cover behind which every level is built.
class ScreenLoadTransition : public engine::Behaviour<ScreenLoadTransition, SceneSingleton<ScreenLoadTransition>> {
public:
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHideSeconds = 0.1f;

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // Covers at once (the first level build).
    void ShowImmediately();
    // Fades in over 0.2 s; takes touches once covered.
    void Show();
    // Fades out over 0.1 s, then lets touches through, deactivates and raises
    // GMgr::AfterScreenTransitionFinished.
    void Hide();

    float Alpha() const { return canvasGroup ? canvasGroup->alpha : 0.0f; }

private:
    engine::Routine Fade(float to, float seconds, bool hiding);
    void StopFade();
    engine::RoutineHandle fade_{};
};

} // namespace game
