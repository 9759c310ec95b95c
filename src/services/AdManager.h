#pragma once
#include "persistence/SceneSingleton.h"

namespace game {

// The door to the ad mediation SDK. Until the mediation layer is connected it only
// remembers what the game asked for, so the level cycle can run and be checked.
class AdManager : public engine::Behaviour<AdManager, SceneSingleton<AdManager>> {
public:
    void Awake() override;

    // Ask for a standard banner at the bottom of the screen.
    void RequestBanner();
    // Show or hide the banner.
    void ToggleBanner(bool show);

    bool BannerRequested() const { return bannerRequested_; }
    bool BannerShown() const { return bannerShown_; }

private:
    bool bannerRequested_ = false;
    bool bannerShown_ = false;
};

} // namespace game
