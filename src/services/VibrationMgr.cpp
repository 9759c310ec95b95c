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

const std::vector<VibrationMgr::Pulse>& VibrationMgr::Recorded() { return Pulses(); }
void VibrationMgr::ClearRecorded() { Pulses().clear(); }

} // namespace game
