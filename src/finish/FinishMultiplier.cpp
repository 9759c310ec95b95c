#include "finish/FinishMultiplier.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "game/GMgr.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "services/AudioManager.h"

namespace game {

// The balloon's fill counts ten balloons to a unit.
constexpr float kBalloonsPerUnit = 10.0f;

std::string FinishMultiplier::Label(FinishMultiplierType type, int multiplier) {
    // Appended, not built as literal + temporary: GCC 12 misreads that as an
    // out-of-bounds copy in a release build.
    std::string label(1, type == FinishMultiplierType::SUBTRACT ? '-' : '+');
    label += std::to_string(multiplier);
    return label;
}

void FinishMultiplier::Awake() { Initialize(); }

void FinishMultiplier::Initialize() {
    const bool subtract = type == FinishMultiplierType::SUBTRACT;
    if (mr) mr->SetSharedMaterial(subtract ? red.Get() : blue.Get());
    if (text) text->text = Label(type, multiplier);
}

void FinishMultiplier::OnTriggerEnter(engine::Collider& other) {
    if (activated_ || other.GetObject()->GetComponent<PlayerController>() == nullptr) return;
    activated_ = true;
    if (auraPS) auraPS->Emit(1);
    if (innerModel) innerModel->SetActive(false);
    // The pane breaks and its number goes with it: a passed slab would stand between
    // the run-up camera and the runner, and the passed numbers pile up over the next.
    if (mr) mr->GetObject()->SetActive(false);
    if (text) text->GetObject()->SetActive(false);
    PumpController* pump = PumpController::Instance();
    const float balloons = static_cast<float>(multiplier) / kBalloonsPerUnit;

    if (type == FinishMultiplierType::SUBTRACT) {
        if (pump != nullptr) pump->SetAmount(std::max(0.0f, pump->Amount() - balloons));
        AB52_FinishCameraTrigger::SetBalloonsCollectedOnMultipliers(
            std::max(0, AB52_FinishCameraTrigger::BalloonsCollectedOnMultipliers() - multiplier));
        AudioManager::Play(FxType::COLLECT, FxPlayMode::FRAME, 1, kSubtractPitch);
        return;
    }

    if (pump != nullptr) pump->SetAmount(pump->Amount() + balloons);
    AB52_FinishCameraTrigger::SetBalloonsCollectedOnMultipliers(AB52_FinishCameraTrigger::BalloonsCollectedOnMultipliers() +
                                                                multiplier);
    // A rising ripple of collect sounds: one per balloon, squeezed into the span,
    // never more than the ear can count.
    engine::Sequence sounds = engine::Tweens::NewSequence();
    const int count = std::min(multiplier, kMaxCollectSounds);
    for (int i = 0; i < count; ++i) {
        const float at = kRippleSpan / static_cast<float>(multiplier) * static_cast<float>(i);
        const float pitch = std::min(1.0f + kPitchStep * static_cast<float>(i), kMaxPitch);
        sounds.InsertCallback(at, [pitch] { AudioManager::Play(FxType::COLLECT, FxPlayMode::FRAME, 1, pitch); });
    }
    engine::Sequence haptics = engine::Tweens::NewSequence();
    for (int i = 0; i < kHapticPulses; ++i)
        haptics.InsertCallback(kHapticInterval * static_cast<float>(i), [] { GMgr::VibrateFinishMultiplier(); });
}

} // namespace game
