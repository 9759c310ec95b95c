#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

// An endless wiggle and pulse that draws the eye to a button.
class ScaleShakeAnimation : public engine::Behaviour<ScaleShakeAnimation> {
public:
    engine::Ref<engine::Transform> targetTransform; // own transform when empty

    void Start() override;
    void OnDestroy() override { sequence.Kill(); }

private:
    engine::Sequence sequence;
};

} // namespace game
