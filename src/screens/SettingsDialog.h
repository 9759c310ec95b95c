#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/BaseDialog.h"

namespace game {

// The sliding switch drawn beside a setting: the track's colour and the knob's side
// say on or off.
class SwitchLook : public engine::Behaviour<SwitchLook> {
public:
    engine::Ref<engine::ui::Image> track;
    engine::Ref<engine::Transform> knob;
    glm::vec4 onColor{0.27f, 0.78f, 0.35f, 1.0f};
    glm::vec4 offColor{0.42f, 0.45f, 0.55f, 1.0f};
    float knobTravel = 40.0f;

    void Set(bool on);
    bool IsOn() const { return on_; }
    bool WantsTicks() const override { return false; }

private:
    bool on_ = true;
};

// Sound and vibration switches, the privacy page, the maker's pages and, hidden in
// it, the switch that forces the developer mode on the next start. The one dialog
// without the dimming behind it: the game stays in view while the player tunes it.
class SettingsDialog : public engine::Behaviour<SettingsDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "SettingsDialog";
    static constexpr glm::vec4 ICON_ACTIVE{1, 1, 1, 1};
    static constexpr glm::vec4 ICON_INACTIVE{1, 1, 1, 0.2f};

    engine::Ref<engine::ui::Image> soundIcon;
    engine::Ref<engine::ui::Image> vibrationIcon;
    std::vector<engine::Ref<engine::Object>> objectsToScale;
    // Optional: switches that show the same state as the icons.
    engine::Ref<SwitchLook> soundSwitch;
    engine::Ref<SwitchLook> vibrationSwitch;

    // Called by the opener after DialogMgr::Create and before RequestShow.
    void Initialize();
    void SetSound(bool enabled);
    void SetVibration(bool enabled);

    // Handlers bound in the template.
    void ToggleSound();
    void ToggleVibration();
    void Settings_PrivacyPolicyClicked();
    void LikeUsOnFBClicked();
    void LikeUsOnIGClicked();
    void OpenBrelokWebsite();
    void ToggleDeveloperModeSetByUser();
    void CloseClicked() { Hide(false); }

    bool ShowDialogBackground() const override { return false; }

    static constexpr float kRise = 200.0f;
    static constexpr float kItemTime = 1.0f;
    static constexpr float kItemGap = 0.3f;

protected:
    void OnAwake() override;
    void InAnimationStarted() override;
};

} // namespace game
