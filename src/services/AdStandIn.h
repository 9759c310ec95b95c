#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace game {

// What the simulated ad network puts on screen: a banner strip at the bottom while
// a banner is shown, and a full-screen panel over everything while a video or an
// interstitial plays, with its placement, a countdown and a close button. It reads
// the SDK every frame (time may be frozen by then, the ad is not) and closes it when
// the button is pressed; the SDK decides what closing pays.
class AdStandIn : public engine::Behaviour<AdStandIn> {
public:
    engine::Ref<engine::ui::Image> banner;
    engine::Ref<engine::ui::Image> screen;
    engine::Ref<engine::ui::Text> kind;
    engine::Ref<engine::ui::Text> placement;
    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::Image> picture;
    engine::Ref<engine::ui::Button> close;

    // The overlay canvas under parent (the ad manager, so it lives as long).
    static AdStandIn* Build(engine::World& world, engine::Transform* parent);

    void Update() override;
    void OnClose();

    static constexpr float kProgressWidth = 800;
    // The banner strip along the bottom edge, in canvas units.
    static constexpr float kBannerHeight = 150;
    // How much of the screen's bottom the banner takes now: kBannerHeight while the
    // network shows one, else 0. Screens keep their controls above it.
    static float ShownBannerHeight();
};

} // namespace game
