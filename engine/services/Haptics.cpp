/*
 * Turns haptic requests into a recorded pulse and a setting for two rumble motors. The public
 * calls limit their inputs and work out the motor strengths, then hand both to Record, which
 * stores the pulse, counts it and passes the motor values to the installed sink, if there is one.
 * All of it shares one static state without a lock.
 */
#include "engine/services/Haptics.h"

#include <algorithm>

namespace engine {
namespace {

struct HapticsState {
    std::deque<HapticPulse> recorded;
    std::array<std::size_t, 4> kinds{};
    std::array<std::size_t, kHapticPresetCount> presets{};
    Haptics::Rumble rumble;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

struct Motor {
    float low, high;
    int milliseconds;
};

// How a preset feels on a controller: impacts are short knocks of rising strength
// on the heavy motor, notifications longer buzzes, selection a faint tick.
Motor PresetMotor(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection: return {0.0f, 0.25f, 30};
    case HapticPreset::Success: return {0.3f, 0.5f, 120};
    case HapticPreset::Warning: return {0.5f, 0.5f, 150};
    case HapticPreset::Failure: return {0.8f, 0.6f, 220};
    case HapticPreset::LightImpact: return {0.25f, 0.1f, 40};
    case HapticPreset::MediumImpact: return {0.55f, 0.2f, 60};
    case HapticPreset::HeavyImpact: return {1.0f, 0.3f, 90};
    case HapticPreset::None: break;
    }
    // Zero milliseconds makes Record skip the sink, so None is recorded and counted but not
    // played.
    return {0, 0, 0};
}

float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

void Record(const HapticPulse& pulse, Motor motor) {
    HapticsState& s = State();
    // Just the list is limited, not the counters: after 5000 pulses it holds the latest 4096 while
    // the counts add up to 5000.
    if (s.recorded.size() >= Haptics::kRecordLimit) s.recorded.pop_front();
    s.recorded.push_back(pulse);
    s.kinds[static_cast<std::size_t>(pulse.kind)] += 1;
    if (pulse.kind == HapticPulse::Kind::Preset) s.presets[static_cast<std::size_t>(pulse.preset)] += 1;
    // Stop has zero milliseconds as well, but must get through so that the sink can silence the
    // motors.
    if (s.rumble && (motor.milliseconds > 0 || pulse.kind == HapticPulse::Kind::Stop))
        s.rumble(motor.low, motor.high, motor.milliseconds);
}

} // namespace

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::None: return "None";
    }
    return "None";
}

void Haptics::Preset(HapticPreset preset) {
    Record(HapticPulse{HapticPulse::Kind::Preset, preset, 0, 0, 0}, PresetMotor(preset));
}

void Haptics::Transient(float intensity, float sharpness) {
    const float i = Unit(intensity), s = Unit(sharpness);
    // A sharp pulse is a crisp tick on the light motor, a soft one a thud on the heavy one.
    Record(HapticPulse{HapticPulse::Kind::Transient, HapticPreset::None, i, s, 0}, {i * (1 - s), i * s, 40});
}

void Haptics::Continuous(float intensity, float sharpness, float duration, HapticPreset fallback) {
    const float i = Unit(intensity), s = Unit(sharpness);
    // The motor time is held to 0 to 60 seconds, so 0.5 gives 500 ms and a negative duration gives
    // 0, which plays nothing. The record below keeps the duration as it was passed; the fallback
    // is stored too, but not played or added to the preset counts.
    const int ms = static_cast<int>(std::clamp(duration, 0.0f, 60.0f) * 1000.0f);
    Record(HapticPulse{HapticPulse::Kind::Continuous, fallback, i, s, duration}, {i * (1 - s), i * s, ms});
}

void Haptics::Stop() { Record(HapticPulse{HapticPulse::Kind::Stop, HapticPreset::None, 0, 0, 0}, {0, 0, 0}); }

// A live reference: later pulses and ClearRecorded change what the caller sees.
const std::deque<HapticPulse>& Haptics::Recorded() { return State().recorded; }
std::size_t Haptics::Count(HapticPulse::Kind kind) { return State().kinds[static_cast<std::size_t>(kind)]; }
std::size_t Haptics::PresetCount(HapticPreset preset) { return State().presets[static_cast<std::size_t>(preset)]; }

// Leaves the rumble sink installed.
void Haptics::ClearRecorded() {
    HapticsState& s = State();
    s.recorded.clear();
    s.kinds = {};
    s.presets = {};
}

void Haptics::SetRumble(Rumble rumble) { State().rumble = std::move(rumble); }
void Haptics::ClearRumble() { State().rumble = nullptr; }

} // namespace engine
