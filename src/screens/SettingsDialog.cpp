/*
 * Drives the settings dialog: its entrance, the sound and vibration switches, the links and the
 * developer mode toggle. OnAwake lowers and shrinks the items, and InAnimationStarted brings them
 * back. Each switch change goes through SetSound or SetVibration, which update the stored value,
 * the scene's GameSettings and the widgets together, so the three agree.
 */
#include "screens/SettingsDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/PublisherSdk.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "startup/BrelokConstants.h"
#include "startup/GameSettings.h"
#include "ui/ScreenTextAnimation.h"

namespace game {

using engine::Tweens;

namespace {

constexpr glm::vec2 kMessageAt{0.5f, 0.5f};

// The in-memory switches live on the scene's GameSettings; without one (a tool, a
// test of the dialog alone) the stored values are all there is.
bool SoundNow() {
    GameSettings* s = GameSettings::Instance();
    return s != nullptr ? s->SoundEnabled : Storage::SoundEnabled.Value();
}
bool VibrationNow() {
    GameSettings* s = GameSettings::Instance();
    return s != nullptr ? s->VibrationEnabled : Storage::VibrationEnabled.Value();
}

} // namespace

// The knob sits at plus or minus knobTravel on x, so its track must be centred on local zero; y
// and z are kept.
void SwitchLook::Set(bool on) {
    on_ = on;
    if (track) track->color = on ? onColor : offColor;
    if (engine::Transform* k = knob.Get()) {
        glm::vec3 p = k->LocalPosition();
        p.x = on ? knobTravel : -knobTravel;
        k->SetLocalPosition(p);
    }
}

// The items move in their parent's space: the dialog wakes before the manager puts
// it under the canvas, so a world offset taken then would not be the one shown.
void SettingsDialog::OnAwake() {
    for (const engine::Ref<engine::Object>& o : objectsToScale) {
        if (!o) continue;
        engine::Transform* t = o->transform();
        glm::vec3 p = t->LocalPosition();
        p.y -= kRise;
        t->SetLocalPosition(p);
        t->SetLocalScale(glm::vec3(0.0f));
    }
}

// Undoes the offset from OnAwake by adding the same rise to the current height, so it must run
// once for each OnAwake; a second run would lift the items too far.
void SettingsDialog::InAnimationStarted() {
    BaseDialog::InAnimationStarted();
    for (std::size_t i = 0; i < objectsToScale.size(); ++i) {
        engine::Object* o = objectsToScale[i].Get();
        if (o == nullptr) continue;
        engine::Transform* t = o->transform();
        // The scaling is staggered by index, while the rise below has one shared delay, so the
        // items move up together but grow one after another.
        Tweens::Scale(t, 1.0f, kItemTime).SetDelay(static_cast<float>(i) * kItemGap).SetEase(engine::Ease::OutExpo);
        Tweens::LocalMoveY(t, t->LocalPosition().y + kRise, kItemTime).SetDelay(kItemGap).SetEase(engine::Ease::OutExpo);
    }
}

// Writes the current values back through the setters, which also brings the stored value in line
// with GameSettings when the two differ.
void SettingsDialog::Initialize() {
    SetSound(SoundNow());
    SetVibration(VibrationNow());
}

void SettingsDialog::SetSound(bool enabled) {
    Storage::SoundEnabled.SetValue(enabled);
    if (GameSettings* s = GameSettings::Instance()) s->SoundEnabled = enabled;
    if (soundIcon) soundIcon->color = enabled ? ICON_ACTIVE : ICON_INACTIVE;
    if (soundSwitch) soundSwitch->Set(enabled);
}

void SettingsDialog::SetVibration(bool enabled) {
    Storage::VibrationEnabled.SetValue(enabled);
    if (GameSettings* s = GameSettings::Instance()) s->VibrationEnabled = enabled;
    if (vibrationIcon) vibrationIcon->color = enabled ? ICON_ACTIVE : ICON_INACTIVE;
    if (vibrationSwitch) vibrationSwitch->Set(enabled);
}

// The toggles start from the live value, not from the look of the switch, so they work even before
// the widgets are set.
void SettingsDialog::ToggleSound() { SetSound(!SoundNow()); }
void SettingsDialog::ToggleVibration() { SetVibration(!VibrationNow()); }

void SettingsDialog::Settings_PrivacyPolicyClicked() { engine::PublisherSdk::Get().OpenPrivacyPage(); }
void SettingsDialog::LikeUsOnFBClicked() { engine::LinkOpener::Open(BrelokConstants::SOCIAL_URL_1); }
void SettingsDialog::LikeUsOnIGClicked() { engine::LinkOpener::Open(BrelokConstants::SOCIAL_URL_2); }
void SettingsDialog::OpenBrelokWebsite() { engine::LinkOpener::Open(Const::Links().download); }

void SettingsDialog::ToggleDeveloperModeSetByUser() {
    engine::PreferenceStore& store = engine::Prefs::Store();
    // A missing key counts as 0 and turns the mode on; any value other than 0 turns it off.
    const int v = store.GetInt(PrefKeys::DeveloperModeForcedByUserKey, 0) == 0 ? 1 : 0;
    // Logging is switched before the message at the end, so that turning the mode on is itself
    // logged. The on-screen text is requested in both cases.
    engine::Log::SetEnabled(v == 1);
    store.SetInt(PrefKeys::DeveloperModeForcedByUserKey, v);
    const std::string message = "DeveloperModeForced set to " + std::to_string(v);
    ScreenTextAnimation::Animate(message, kMessageAt);
    engine::Log::Info(message);
}

} // namespace game
