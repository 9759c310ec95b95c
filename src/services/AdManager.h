#pragma once
#include "engine/events/Hook.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The door to the ad mediation SDK. Until the mediation layer is connected it only
// remembers what the game asked for, so the level cycle can run and be checked.
class AdManager : public engine::Behaviour<AdManager, SceneSingleton<AdManager>> {
public:
    // Raised on the main thread whenever rewarded-video availability changes.
    static inline engine::Hook<bool> OnRVStateChanged;
    // The last availability the SDK reported.
    bool RewardedVideoLoaded = false;

    void Awake() override;

    // RewardedVideoLoaded; false (and a log line) without a manager.
    static bool IsRewardedVideoLoaded();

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
