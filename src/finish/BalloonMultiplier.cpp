/*
 * Runs a gate that can be used once. Awake fills in the labels and the blue or red frame from
 * AddType and Value, and the first player contact spends the gate. An adding gate then raises the
 * balloon count held by AB52_FinishCameraTrigger, where the finish blocks keep theirs too, and
 * plays a ripple of collect sounds.
 */
#include "finish/BalloonMultiplier.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "player/PlayerController.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"

namespace game {

std::string BalloonMultiplier::Prefix(game::AddType type) {
    switch (type) {
    case game::AddType::Multiply: return "X ";
    case game::AddType::Add: return "+ ";
    case game::AddType::Subtract: return "- ";
    }
    return {};
}

void BalloonMultiplier::Awake() { Initialize(); }

// Clearing first lets this run again without doubling the labels. An AddType outside the enum
// gives an empty prefix, so the texts stay as they are and both frames are hidden.
void BalloonMultiplier::Initialize() {
    texts.clear();
    for (engine::ui::Text* t : GetObject()->GetComponentsInChildren<engine::ui::Text>(true)) texts.emplace_back(t);
    const std::string prefix = Prefix(AddType);
    if (!prefix.empty())
        for (const auto& t : texts)
            if (t) t->text = prefix + std::to_string(Value);
    const bool subtract = AddType == game::AddType::Subtract;
    const bool blue = AddType == game::AddType::Multiply || AddType == game::AddType::Add;
    if (wrapperBlue) wrapperBlue->SetActive(blue);
    if (wrapperRed) wrapperRed->SetActive(subtract);
}

void BalloonMultiplier::OnTriggerEnter(engine::Collider& other) {
    if (usedUp || other.GetObject()->GetComponent<PlayerController>() == nullptr) return;
    VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    usedUp = true;
    // Multiplying and subtracting gates show their operation only; what they should
    // do to the balloon has not been settled.
    if (AddType != game::AddType::Add || Value <= 0) return;
    AB52_FinishCameraTrigger::SetBalloonsCollectedOnMultipliers(AB52_FinishCameraTrigger::BalloonsCollectedOnMultipliers() +
                                                                Value);
    engine::Sequence sounds = engine::Tweens::NewSequence();
    for (int i = 0; i < Value; ++i) {
        // Spreads the sounds evenly whatever Value is. With Value 5 they start at 0, 0.06, 0.12,
        // 0.18 and 0.24 seconds, at pitches 1.0 to 1.2; the pitch reaches its cap at i = 20.
        const float at = kRippleSpan / static_cast<float>(Value) * static_cast<float>(i);
        const float pitch = std::min(1.0f + kPitchStep * static_cast<float>(i), kMaxPitch);
        sounds.InsertCallback(at, [pitch] { AudioManager::Play(FxType::COLLECT, FxPlayMode::FRAME, 1, pitch); });
    }
}

} // namespace game
