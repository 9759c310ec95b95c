#pragma once
#include "engine/core/Component.h"

namespace game {

// A glint that slides across a masked button, from where it was placed to the
// mirror point, again and again.
class MaskButtonGlow : public engine::Behaviour<MaskButtonGlow> {
public:
    float leftX = 0.0f;
    float rightX = 0.0f;
    static constexpr float kSweepTime = 1.5f;
    void Start() override;
};

} // namespace game
