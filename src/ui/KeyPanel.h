#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Effects.h"
#include "engine/ui/Image.h"

namespace game {

// The in-level row of up to three key icons. It follows the saved keys, and a key
// pickup makes it show one more before the key is saved.
class KeyPanel : public engine::Behaviour<KeyPanel> {
public:
    std::vector<engine::Ref<engine::ui::Image>> keys;
    engine::Ref<engine::ParticleSystem> ps;
    static constexpr int kMaxIcons = 3;

    void Awake() override;
    void OnDestroy() override;
    bool WantsTicks() const override { return false; }

    void SetKeyCount(int count);
    // Pops the icon of the newest key; callers raise the count first.
    void Animate();
    int Count() const { return count_; }

private:
    void FollowSaved();
    int count_ = 0;
};

} // namespace game
