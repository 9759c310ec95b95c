#include "screens/FailPanel.h"

#include "engine/input/Input.h"
#include "engine/ui/UITweens.h"
#include "game/GMgr.h"

namespace game {
namespace {
constexpr float kFadeTime = 0.3f;
}

void FailPanel::Animate() {
    if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) engine::ui::UITweens::Fade(group, 1.0f, kFadeTime);
}

void FailPanel::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::M)) return;
    Animate();
    if (GMgr* gm = GMgr::Instance()) gm->OnFail(0.0f);
}

} // namespace game
