#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace engine {

// An error an ad network reports: its text and its integer code.
struct AdError {
    std::string description;
    int code = 0;
};

// Everything the mediation SDK can tell the game. A real SDK calls these from its
// own threads, so each one may run on any thread; none of them may block on the
// main thread.
struct AdCallbacks {
    std::function<void()> rewardedVideoOpened, rewardedVideoClosed, rewardedVideoStarted, rewardedVideoEnded;
    std::function<void(bool available)> rewardedVideoAvailabilityChanged;
    std::function<void(const std::string& placement)> rewardedVideoRewarded, rewardedVideoClicked;
    std::function<void(const AdError&)> rewardedVideoShowFailed;

    std::function<void()> interstitialReady, interstitialShowSucceeded, interstitialClicked, interstitialOpened,
        interstitialClosed;
    std::function<void(const AdError&)> interstitialLoadFailed, interstitialShowFailed;

    std::function<void()> bannerLoaded, bannerClicked, bannerScreenPresented, bannerScreenDismissed,
        bannerLeftApplication;
    std::function<void(const AdError&)> bannerLoadFailed;
};

enum class AdKind { None, RewardedVideo, Interstitial };

// What a full-screen ad shows right now, for whoever draws it.
struct AdScreen {
    AdKind kind = AdKind::None;
    std::string placement;
    double secondsLeft = 0;  // the countdown to the end of the video
    bool watchedToEnd = false;
};

// The error codes the simulated network reports, as mediation SDKs number them.
inline constexpr int kAdErrorNoFill = 509;
inline constexpr int kAdErrorNotReady = 520;

// Tuning of the simulated SDK (--ads, --ads-load-seconds, --ads-no-videos).
struct AdSdkSettings {
    enum class Kind { None, Simulated };
    Kind kind = Kind::None;
    double loadSeconds = 3;       // until a requested ad is ready
    double bannerLoadSeconds = 1; // until a requested banner is loaded
    double videoSeconds = 5;      // length of a rewarded video
    double interstitialSeconds = 5;
    bool videosUnavailable = false; // the network has no videos: the game shows its notices
    bool rewardAfterClose = false;  // some networks pay after the close callback
};

// The ad-mediation SDK: banner, interstitial and rewarded video. Calls come from the
// main thread; callbacks come back from the SDK's own thread.
class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    // The app key goes to the network only; no implementation writes it anywhere.
    virtual void Init(const std::string& appKey) = 0;
    // Replaces the callbacks. When it returns no earlier callback is still running,
    // so an owner may go away right after setting empty ones.
    virtual void SetCallbacks(AdCallbacks callbacks) = 0;

    // A banner of the standard size at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool BannerVisible() const = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    virtual void OnApplicationPause(bool paused) = 0;

    // The full-screen ad on screen, and the player closing it.
    virtual AdScreen Screen() const = 0;
    virtual void Close() = 0;

    // The SDK's clock: unscaled game seconds, so an ad runs on while the game is frozen.
    virtual void Advance(double unscaledSeconds) = 0;
    // Blocks until every callback that is due has been delivered (headless runs and
    // tests, so a run replays the same way).
    virtual void WaitIdle() = 0;

    // The SDK the game talks to: made from DefaultSettings() on first use.
    static AdMediationSdk& Get();
    // The same SDK, for an owner that must keep it alive while it is subscribed.
    static std::shared_ptr<AdMediationSdk> Shared();
    static void Set(std::shared_ptr<AdMediationSdk> sdk);
    static AdSdkSettings& DefaultSettings();
    // Stops the current SDK (its thread is joined); the next Get() makes a new one.
    static void Reset();
};

// Makes the SDK named by the settings.
std::shared_ptr<AdMediationSdk> MakeAdMediationSdk(const AdSdkSettings& settings);

// Main thread only: Get, Shared, Set and Reset.
// Drives the current SDK's clock once a frame; in a headless run it also waits for
// the deliveries that are due, so a scripted run sees them on the same frame each time.
class AdMediationSystem : public WorldSystem {
public:
    // Before the components' Update, so they see this frame's deliveries.
    void SampleInput() override;
};

} // namespace engine
