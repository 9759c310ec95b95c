#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialog.h"
#include "ui/ButtonBase.h"
#include "ui/UICoinsAnimation.h"

namespace game {
class DialogMgr;
class ScreenTextAnimation;
}

namespace game::content {

// A developer dialog that puts the framework's parts on one screen: a gem reward
// with its burst, a glinting claim button, a video button under its ad cover, and
// a close button. Shown by the DialogSample scene.
class SampleDialog : public engine::Behaviour<SampleDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "SampleDialog";

    DialogAnimationType animationType = DialogAnimationType::INSTANT_AND_SCALE;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> amountText;
    engine::Ref<UICoinsAnimation> coins;
    engine::Ref<ButtonBase> claimButton;
    engine::Ref<engine::Transform> gemTarget;
    int gems = 0;

    void Initialize(const std::string& title, int gemAmount, engine::Transform* flyTo);
    void ClaimClicked();
    void VideoClicked();
    void CloseClicked();

protected:
    DialogAnimationType GetAnimationType() const override { return animationType; }
    float AnimationInTime() const override {
        return animationType == DialogAnimationType::INSTANT_AND_SCALE ? 0.35f : 0.2f;
    }
};

// The dialog layer of a scene: an overlay canvas with the dimming background and
// the manager, and above it a canvas with the message line.
DialogMgr* BuildDialogLayer(engine::World& w, int sortingOrder);

// Templates of the dialogs, as Const's dialog list names them.
void RegisterDialogTemplates();

// The developer scene "DialogSample" (--scene DialogSample).
void BuildDialogSampleScene(engine::World& w);

} // namespace game::content
