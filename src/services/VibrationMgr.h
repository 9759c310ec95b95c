#pragma once
#include <vector>

#include "engine/routine/Routine.h"

namespace game {

enum class VibrationType { Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6, None = 7 };

// The single door to the haptics library. It applies the player's vibration
// setting, the remove-haptics test flag and the platform rule (no haptics on
// Android), then hands the pulse to the haptics service, which records it.
class VibrationMgr {
public:
    struct Pulse {
        enum class Kind { Preset, Transient, Continuous, Stop };
        bool transient = false;
        VibrationType type = VibrationType::None;
        float intensity = 0;
        float sharpness = 0;
        Kind kind = Kind::Preset;
        float duration = 0;
    };

    static void Vibrate(VibrationType type);
    static void VibrateTransient(float intensity, float sharpness);
    // A burst of `count` presets `delay` apart after `initialDelay`; the caller starts
    // it on one of its components (StartRoutine), so the burst stops with it.
    static engine::Routine VibrateContinously(VibrationType type, int count, float delay, float initialDelay);
    static void ContinousHaptic(float intensity, float sharpness, float duration);
    static void StopContinousHaptic();

    // The library preset a VibrationType plays; values outside the list play failure.
    static VibrationType MappedPreset(VibrationType type);

    // The pulses that reached the haptics service, oldest first (its recent record).
    static const std::vector<Pulse>& Recorded();
    static void ClearRecorded();
};

} // namespace game
