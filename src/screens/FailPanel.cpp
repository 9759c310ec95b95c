#include "screens/FailPanel.h"

#include "engine/input/Input.h"
#include "engine/ui/UITweens.h"
#include "game/GMgr.h"
#include "startup/DeveloperTools.h"

namespace game {
namespace {
constexpr float kFadeTime = 0.3f;
}

void FailPanel::Awake() { GMgr::OnLevelLoaded.Add(this, &FailPanel::Clear); }

void FailPanel::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &FailPanel::Clear); }

void FailPanel::Animate() {
    if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) engine::ui::UITweens::Fade(group, 1.0f, kFadeTime);
}

void FailPanel::Clear() {
    // The next level (the same one again, or the skipped-to one) starts in the clear.
    if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) {
        engine::Tweens::Kill(group);
        group->alpha = 0.0f;
    }
}

void FailPanel::Update() {
    if (!DeveloperTools::KeysOn() || !engine::Input::GetKeyDown(engine::Key::M)) return;
    // Only a running level can be lost; a second press while the dialog is up
    // would queue a second one.
    GMgr* gm = GMgr::Instance();
    if (gm == nullptr || !gm->Game_Running) return;
    Animate();
    gm->OnFail(0.0f);
}

} // namespace game
