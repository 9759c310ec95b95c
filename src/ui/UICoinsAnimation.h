#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace game {

// A burst of gem images: they spread around the effect, then fly one after another
// to a target (the balance counter) and shrink away there. It owns a fixed set of
// images, so a large payout shows as many as it has.
class UICoinsAnimation : public engine::Behaviour<UICoinsAnimation> {
public:
    std::vector<engine::Ref<engine::Object>> coins;

    void Animate(engine::Transform* target, int amount, float radius);
    void DisableAll();
    bool WantsTicks() const override { return false; }

    // Timings of the burst, in seconds.
    static constexpr float kSpreadStagger = 0.01f;
    static constexpr float kSpreadTime = 0.15f;
    static constexpr float kSpreadScaleTime = 0.1f;
    static constexpr float kSpreadScale = 0.7f;
    static constexpr float kFlyDelay = 0.2f;
    static constexpr float kFlyStagger = 0.012f;
    static constexpr float kFlyTime = 0.3f;
    static constexpr float kVanishDelay = 0.7f;
    static constexpr float kVanishTime = 0.15f;

private:
    engine::Sequence sequence;
};

} // namespace game
