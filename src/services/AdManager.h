#pragma once
#include <functional>
#include <string_view>

#include "engine/events/Hook.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The reward situations a rewarded video can be shown for.
enum class RewardedAdType {
    LVL_FINISHED_X_MONEY = 0,
    LVL_FINISHED_CLAIM_GIFT = 1,
    LVL_FINISHED_CLAIM_BALLOON = 2,
    BUY_MORE_CHEST_KEYS = 3,
    SHOP_EXTRA_GEMS = 4,
    SHOP_UNLOCK_SKIN = 5,
    LVL_FINISHED_EXTRA_BALLOON_PROGRESS = 6,
    LVL_FINISHED_EXTRA_GIFT_PROGRESS = 7,
    LVL_FAILED_SKIP_LEVEL = 8,
};
enum class RewardedAdState { LOADED = 0, NOT_LOADED = 1 };
enum class AdType { REWARDED_VIDEO = 0, INTERSTITIAL = 1, BANNER = 2 };

// The placement name sent with a rewarded video of this type.
std::string_view PlacementName(RewardedAdType type);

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

    // Show a rewarded video; onComplete runs on the main thread once the video has
    // both paid out and closed. True: shown (or, on a desktop, granted at once).
    // False: nothing shown, the caller grants nothing.
    static bool ShowRV(RewardedAdType type, std::function<void()> onComplete);
    // Show an interstitial when the publisher SDK allows one now.
    static void ShowInterstitial();
    static bool IsInterstitialLoaded();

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
