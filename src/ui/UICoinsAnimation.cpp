#include "ui/UICoinsAnimation.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"

namespace game {

using engine::Tweens;

void UICoinsAnimation::Animate(engine::Transform* target, int amount, float radius) {
    // Where the last burst stands: its images stop there (the sequence lets its running
    // tweens go when killed, so they are stopped one by one).
    sequence.Kill();
    for (const engine::Ref<engine::Object>& c : coins)
        if (engine::Object* coin = c.Get()) Tweens::Kill(coin->transform());
    sequence = Tweens::NewSequence();
    sequence.SetTarget(this);
    const int n = std::min(static_cast<int>(coins.size()), amount);
    if (n <= 0) return;
    // Where the target is now (laid out: a burst may start in a screen's first frame),
    // since a counter that moves on during the flight is not chased.
    GetWorld()->GetSystem<engine::ui::UISystem>().Layout();
    const glm::vec3 destination = target != nullptr ? target->Position() : transform()->Position();
    const float spreadEnd = static_cast<float>(n) * kSpreadStagger;
    for (int i = 0; i < n; ++i) {
        engine::Object* coin = coins[static_cast<std::size_t>(i)].Get();
        if (coin == nullptr) continue;
        engine::Transform* t = coin->transform();
        t->SetLocalPosition({0, 0, 0});
        coin->SetActive(true);
        const glm::vec2 r = engine::Random::InsideUnitCircle();
        const float fi = static_cast<float>(i);
        sequence.Insert(fi * kSpreadStagger, Tweens::LocalMove(t, {r.x * radius, r.y * radius, 0}, kSpreadTime));
        sequence.Insert(fi * kSpreadStagger, Tweens::Scale(t, kSpreadScale, kSpreadScaleTime));
        sequence.Insert(spreadEnd + kFlyDelay + fi * kFlyStagger, Tweens::Move(t, destination, kFlyTime));
        sequence.Insert(spreadEnd + kVanishDelay + fi * kFlyStagger, Tweens::Scale(t, 0.0f, kVanishTime));
    }
}

void UICoinsAnimation::DisableAll() {
    for (const engine::Ref<engine::Object>& c : coins)
        if (engine::Object* coin = c.Get()) coin->SetActive(false);
}

} // namespace game
