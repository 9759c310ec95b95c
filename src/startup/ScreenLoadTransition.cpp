/*
 * Fades a canvas group in and out, with one routine handle, fade_, shared by all the entry points.
 * Show, ShowImmediately and Hide each stop the fade in progress before they set a new course. Hide
 * finishes by raising AfterScreenTransitionFinished, either at the end of its fade or at once for
 * an inactive cover.
 */
#include "startup/ScreenLoadTransition.h"

#include "engine/core/Time.h"
#include "game/GMgr.h"

namespace game {

void ScreenLoadTransition::StopFade() {
    if (fade_) StopRoutine(fade_);
    fade_ = {};
}

void ScreenLoadTransition::ShowImmediately() {
    transform()->SetAsLastSibling();
    GetObject()->SetActive(true);
    StopFade();
    if (!canvasGroup) return;
    canvasGroup->blocksRaycasts = true;
    canvasGroup->alpha = 1.0f;
    canvasGroup->interactable = true;
}

void ScreenLoadTransition::Show() {
    GetObject()->SetActive(true);
    transform()->SetAsLastSibling();
    StopFade();
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    fade_ = StartRoutine(Fade(1.0f, kShowSeconds, false));
}

void ScreenLoadTransition::Hide() {
    transform()->SetAsLastSibling();
    StopFade();
    if (canvasGroup) canvasGroup->interactable = false;
    // An inactive cover cannot run its fade; it is already out of sight, so finish at once.
    if (!GetObject()->ActiveInHierarchy()) {
        if (canvasGroup) {
            canvasGroup->alpha = 0;
            canvasGroup->blocksRaycasts = false;
        }
        GMgr::NoteHook("AfterScreenTransitionFinished");
        GMgr::AfterScreenTransitionFinished.Raise();
        return;
    }
    fade_ = StartRoutine(Fade(0.0f, kHideSeconds, true));
}

engine::Routine ScreenLoadTransition::Fade(float to, float seconds, bool hiding) {
    // Starting from the current alpha lets a Hide that interrupts a Show go on from where it
    // stood, without a jump.
    const float from = Alpha();
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        // Capped at 1 so a long frame still lands exactly on the target. At half time t is 0.5 and
        // eased is 0.75.
        const float t = elapsed >= seconds ? 1.0f : elapsed / seconds;
        // Out-quad, the default easing of our tweens.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        if (canvasGroup) canvasGroup->alpha = from + (to - from) * eased;
    }
    // Cleared before the hook is raised, so a listener that calls Show does not stop the routine
    // it is being called from.
    fade_ = {};
    if (!hiding) {
        if (canvasGroup) canvasGroup->interactable = true;
        co_return;
    }
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    GetObject()->SetActive(false);
    GMgr::NoteHook("AfterScreenTransitionFinished");
    GMgr::AfterScreenTransitionFinished.Raise();
}

} // namespace game
