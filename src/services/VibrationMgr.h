#pragma once
#include <vector>

#include "engine/routine/Routine.h"

namespace game {

enum class VibrationType { Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6, None = 7 };

// The single door to the haptics library. Every pulse asked for is recorded, so the
// game's rhythm of pulses can be checked headless.
class VibrationMgr {
public:
    struct Pulse {
        bool transient = false;
        VibrationType type = VibrationType::None;
        float intensity = 0;
        float sharpness = 0;
    };

    static void Vibrate(VibrationType type);
    static void VibrateTransient(float intensity, float sharpness);
    // A burst of `count` presets `delay` apart after `initialDelay`; the caller starts
    // it on one of its components (StartRoutine), so the burst stops with it.
    static engine::Routine VibrateContinously(VibrationType type, int count, float delay, float initialDelay);
    static void ContinousHaptic(float intensity, float sharpness, float duration);
    static void StopContinousHaptic();

    static const std::vector<Pulse>& Recorded();
    static void ClearRecorded();
};

} // namespace game
