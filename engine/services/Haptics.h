#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <functional>

namespace engine {

// The haptics library's preset pulses.
enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, None };
inline constexpr std::size_t kHapticPresetCount = 8;
const char* HapticPresetName(HapticPreset preset);

struct HapticPulse {
    enum class Kind { Preset, Transient, Continuous, Stop };
    Kind kind = Kind::Preset;
    HapticPreset preset = HapticPreset::None;
    float intensity = 0; // 0 to 1
    float sharpness = 0; // 0 to 1
    float duration = 0;  // seconds, continuous pulses only
};

// The haptics library. A phone would move its motor; here every pulse is recorded
// (tests and the dump read the record) and, where a game controller is connected,
// played on its rumble motors by the rumble sink the app layer installs.
// Main thread only.
class Haptics {
public:
    static void Preset(HapticPreset preset);
    static void Transient(float intensity, float sharpness);
    // fallback: the preset a device without fine haptics plays instead.
    static void Continuous(float intensity, float sharpness, float duration, HapticPreset fallback);
    static void Stop();

    // The latest kRecordLimit pulses, oldest first, and counts of every pulse since
    // the last ClearRecorded (by kind, and presets by preset).
    static constexpr std::size_t kRecordLimit = 4096;
    static const std::deque<HapticPulse>& Recorded();
    static std::size_t Count(HapticPulse::Kind kind);
    static std::size_t PresetCount(HapticPreset preset);
    static void ClearRecorded();

    // low and high: the two motors' strength 0 to 1; milliseconds: how long.
    using Rumble = std::function<void(float low, float high, int milliseconds)>;
    static void SetRumble(Rumble rumble);
    static void ClearRumble();
};

} // namespace engine
