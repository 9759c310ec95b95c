#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps a stretched screen's bottom edge above the ad banner while one is shown, so
// every control anchored to that screen stays clear of it; with no banner the screen
// fills the whole canvas again.
class BannerSafeArea : public engine::Behaviour<BannerSafeArea> {
public:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

} // namespace game
