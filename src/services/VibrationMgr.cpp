#include "services/VibrationMgr.h"

namespace game {
namespace {
std::vector<VibrationMgr::Pulse>& Pulses() {
    static std::vector<VibrationMgr::Pulse> pulses;
    return pulses;
}
} // namespace

void VibrationMgr::Vibrate(VibrationType type) { Pulses().push_back(Pulse{false, type, 0, 0}); }

void VibrationMgr::VibrateTransient(float intensity, float sharpness) {
    Pulses().push_back(Pulse{true, VibrationType::None, intensity, sharpness});
}

engine::Routine VibrationMgr::VibrateContinously(VibrationType type, int count, float delay, float initialDelay) {
    co_await engine::Seconds(initialDelay);
    for (int i = 0; i < count; ++i) {
        Pulses().push_back(Pulse{false, type, 0, 0});
        co_await engine::Seconds(delay);
    }
}

void VibrationMgr::ContinousHaptic(float, float, float) {}
void VibrationMgr::StopContinousHaptic() {}

const std::vector<VibrationMgr::Pulse>& VibrationMgr::Recorded() { return Pulses(); }
void VibrationMgr::ClearRecorded() { Pulses().clear(); }

} // namespace game
