/*
 * Filters vibration requests and passes those that remain to the engine's haptics service. The
 * checks sit in small helpers that each entry point combines as it needs; presets then go through
 * MappedPreset and Fire. No pulses are stored here: Recorded translates the service's own record
 * into the game's types.
 */
#include "services/VibrationMgr.h"

#include "engine/services/Haptics.h"
#include "persistence/Storage.h"
#include "startup/GameSettings.h"
#include "util/PlatformUtils.h"

namespace game {
namespace {

// Without a settings object (a scene started on its own) the setting's default holds.
bool SettingOn() {
    const GameSettings* settings = GameSettings::Instance();
    return settings == nullptr || settings->VibrationEnabled;
}
bool FlagOff() { return !Storage::ABTestingRemoveHapticsCached; }

// Converts by number, so VibrationType and the engine's presets must keep matching values.
engine::HapticPreset Preset(VibrationType type) {
    return static_cast<engine::HapticPreset>(static_cast<int>(VibrationMgr::MappedPreset(type)));
}

void Fire(VibrationType type) { engine::Haptics::Preset(Preset(type)); }

} // namespace

// None (7) is within the range and passes unchanged; -1 or 8 becomes Failure.
VibrationType VibrationMgr::MappedPreset(VibrationType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v <= static_cast<int>(VibrationType::None) ? type : VibrationType::Failure;
}

void VibrationMgr::Vibrate(VibrationType type) {
    if (!SettingOn() || !FlagOff() || PlatformUtils::isAndroid()) return;
    Fire(type);
}

void VibrationMgr::VibrateTransient(float intensity, float sharpness) {
    // The remove-haptics test only removes the presets; light transient feedback stays.
    if (!SettingOn() || PlatformUtils::isAndroid()) return;
    engine::Haptics::Transient(intensity, sharpness);
}

engine::Routine VibrationMgr::VibrateContinously(VibrationType type, int count, float delay, float initialDelay) {
    // Checked once, before the first wait, so a setting changed during the burst does not cut it
    // short.
    if (!SettingOn() || !FlagOff()) co_return;
    co_await engine::Seconds(initialDelay);
    // With count 3, initialDelay 0.5 and delay 0.2, presets fire at about 0.5, 0.7 and 0.9
    // seconds, and the routine ends near 1.1 because a wait follows the last one too. A count of 0
    // fires nothing.
    for (int i = 0; i < count; ++i) {
        Fire(type);
        co_await engine::Seconds(delay);
    }
}

void VibrationMgr::ContinousHaptic(float intensity, float sharpness, float duration) {
    if (!SettingOn() || !FlagOff() || PlatformUtils::isAndroid()) return;
    engine::Haptics::Continuous(intensity, sharpness, duration, engine::HapticPreset::Selection);
}

// Has no checks, so a running pulse can still be stopped after the player turns vibration off.
void VibrationMgr::StopContinousHaptic() { engine::Haptics::Stop(); }

const std::vector<VibrationMgr::Pulse>& VibrationMgr::Recorded() {
    // A view rebuilt on each call: the service keeps the record, this speaks the game's types.
    static std::vector<Pulse> view;
    // The returned reference is to this one static vector, so the next call replaces its contents;
    // copy it to compare two moments.
    view.clear();
    for (const engine::HapticPulse& p : engine::Haptics::Recorded()) {
        Pulse pulse;
        // Both Kind enums must list their values in the same order for this cast to hold.
        pulse.kind = static_cast<Pulse::Kind>(static_cast<int>(p.kind));
        pulse.transient = p.kind == engine::HapticPulse::Kind::Transient;
        pulse.type = p.kind == engine::HapticPulse::Kind::Preset ? static_cast<VibrationType>(static_cast<int>(p.preset))
                                                                 : VibrationType::None;
        pulse.intensity = p.intensity;
        pulse.sharpness = p.sharpness;
        pulse.duration = p.duration;
        view.push_back(pulse);
    }
    return view;
}

void VibrationMgr::ClearRecorded() { engine::Haptics::ClearRecorded(); }

} // namespace game
