#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Effects.h"
#include "engine/ui/Image.h"

namespace game {

// The row of key icons: up to three, following the saved keys; a new key pops.
class KeyPanel : public engine::Behaviour<KeyPanel> {
public:
    std::vector<engine::Ref<engine::ui::Image>> keys;
    engine::Ref<engine::ParticleSystem> ps;

    static constexpr int kMaxShown = 3;
    static constexpr int kBurstParticles = 50;
    static constexpr float kPopTime = 1.0f;

    // Callers raise the count first and then Animate(), so the newest key pops.
    void SetKeyCount(int count);
    void Animate();
    int Count() const { return count_; }

    void Awake() override;
    void OnDestroy() override;
    bool WantsTicks() const override { return false; }

private:
    void Refresh();
    int count_ = 0;
};

} // namespace game
