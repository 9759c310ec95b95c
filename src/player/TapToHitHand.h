#pragma once
#include "engine/core/Component.h"

namespace game {

// The hand icon of the tap-to-hit prompt, pulsing.
class TapToHitHand : public engine::Behaviour<TapToHitHand> {
public:
    static constexpr float kPulseScale = 0.9f;
    static constexpr float kPulseTime = 0.1f;
    void Start() override;
};

} // namespace game
