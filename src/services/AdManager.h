#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Hook.h"
#include "engine/services/AdMediation.h"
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
inline constexpr std::size_t kRewardedAdTypeCount = 9;
enum class RewardedAdState { LOADED = 0, NOT_LOADED = 1 };
enum class AdType { REWARDED_VIDEO = 0, INTERSTITIAL = 1, BANNER = 2 };

// The placement name sent with a rewarded video of this type.
std::string_view PlacementName(RewardedAdType type);

class AdManager;

// A value shared with the SDK's thread. Components are copied when a template is
// cloned, so unlike a bare atomic it copies (its current value).
template <class T>
class SharedValue {
public:
    SharedValue(T v = T{}) : value_(v) {}
    SharedValue(const SharedValue& o) : value_(o.value_.load()) {}
    SharedValue& operator=(const SharedValue& o) {
        value_ = o.value_.load();
        return *this;
    }
    SharedValue& operator=(T v) {
        value_ = v;
        return *this;
    }
    operator T() const { return value_.load(); }
    T exchange(T v) { return value_.exchange(v); }

private:
    std::atomic<T> value_;
};

// The SDK's callbacks. They may run on the SDK's own thread: they only set flags and
// the time scale, and hand the availability change to the main thread.
class RewardedVideoListener {
public:
    static inline std::atomic<AdManager*> adManager{nullptr};
    static inline std::atomic<bool> WasAdClicked{false};

    static void RewardedVideoAdOpenedEvent();
    static void RewardedVideoAdClosedEvent();
    static void RewardedVideoAvailabilityChangedEvent(bool available);
    static void RewardedVideoAdStartedEvent();
    static void RewardedVideoAdEndedEvent();
    static void RewardedVideoAdRewardedEvent(const std::string& placement);
    static void RewardedVideoAdShowFailedEvent(const engine::AdError& error);
    static void RewardedVideoAdClickedEvent(const std::string& placement);
};

class InterstitialListener {
public:
    static inline std::atomic<AdManager*> adManager{nullptr};
    static inline std::atomic<bool> WasAdClicked{false};

    static void InterstitialAdReadyEvent();
    static void InterstitialAdLoadFailedEvent(const engine::AdError& error);
    static void InterstitialAdShowSucceededEvent();
    static void InterstitialAdShowFailedEvent(const engine::AdError& error);
    static void InterstitialAdClickedEvent();
    static void InterstitialAdOpenedEvent();
    static void InterstitialAdClosedEvent();
};

class BannerListener {
public:
    static inline std::atomic<AdManager*> adManager{nullptr};

    static void BannerAdLoadedEvent();
    static void BannerAdLoadFailedEvent(const engine::AdError& error);
    static void BannerAdClickedEvent();
    static void BannerAdScreenPresentedEvent();
    static void BannerAdScreenDismissedEvent();
    static void BannerAdLeftApplicationEvent();
};

// The game's only door to the ad-mediation SDK. Lives in the start-up scene and
// persists across loads; every entry point is static and copes without it.
class AdManager : public engine::Behaviour<AdManager, SceneSingleton<AdManager>> {
public:
    static constexpr float INTERSTITIAL_LOAD_CHECK_INTERVAL_MS = 30000;
    static constexpr float INTERSTITIAL_NOT_LOADING_THRESHOLD = 30000;
    static constexpr float REWARDED_VIDEO_LOAD_CHECK_INTERVAL_MS = 10000;
    static constexpr float REWARED_VIDEO_NOT_LOADING_THRESHOLD = 12000;

    // Raised on the main thread whenever rewarded-video availability changes.
    static inline engine::Hook<bool> OnRVStateChanged;
    // The last availability the SDK reported.
    bool RewardedVideoLoaded = false;
    // What to call once the current video has paid out and closed; kept after the call.
    std::function<void()> onRVComplete;
    // Set by the SDK's callbacks (any thread), consumed every frame.
    SharedValue<bool> videoRewarded{false};
    SharedValue<bool> videoClosed{false};
    // The mediation app key, from data/config/ads.json; never logged.
    std::string IS_AppKey;
    // Milliseconds of game time.
    float previousInterstitialLoadCheck = 0;
    float previousInterstitialLoadSuccess = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The application went to the background (true) or came back.
    static void OnApplicationPause(bool pauseStatus);

    static void Initialize();
    // RewardedVideoLoaded; false (and a log line) without a manager.
    static bool IsRewardedVideoLoaded();

    // Show a rewarded video; onComplete runs on the main thread once the video has
    // both paid out and closed. True: shown (or, on a desktop, granted at once).
    // False: nothing shown, the caller grants nothing.
    static bool ShowRV(game::RewardedAdType type, std::function<void()> onComplete);
    // Show an interstitial when the publisher SDK allows one now.
    static void ShowInterstitial();
    static bool IsInterstitialLoaded();

    // Ask for a standard banner at the bottom of the screen.
    static void RequestBanner();
    // Show or hide the banner.
    static void ToggleBanner(bool show);

    bool BannerRequested() const { return bannerRequested_; }
    bool BannerShown() const { return bannerShown_; }

    // The reward situation of the video being shown.
    game::RewardedAdType RewardedAdType = game::RewardedAdType::LVL_FINISHED_X_MONEY;

    // What the ads did since the last ClearStats (the dump's "ads" section).
    struct Stats {
        std::size_t requested[kRewardedAdTypeCount + 1] = {}; // by type; the last slot: unknown types
        std::size_t rewardedShown = 0;
        std::size_t rewarded = 0;
        std::size_t closed = 0;
        std::size_t granted = 0;
        std::size_t interstitialsShown = 0;
        std::size_t interstitialsDenied = 0;
    };
    static Stats CurrentStats();
    static void ClearStats();

private:
    friend class RewardedVideoListener;
    friend class InterstitialListener;
    bool ShowRewardedVideo(game::RewardedAdType type);
    void ApplicationPaused(bool paused) { OnApplicationPause(paused); }
    void SubscribeListeners();

    std::shared_ptr<engine::AdMediationSdk> sdk_;
    // The SDK's ready report, stamped with the game clock on the main thread.
    SharedValue<bool> interstitialReadyReported_{false};
    bool bannerRequested_ = false;
    bool bannerShown_ = false;
};

} // namespace game
