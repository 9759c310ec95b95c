/*
 * Passes the game's requests for rewarded videos, interstitials and banners to the mediation SDK
 * and carries the SDK's answers back. Awake leads through Initialize to SubscribeListeners, which
 * registers the callbacks and then starts the SDK. A video request leaves its callback on the
 * manager; the listener functions, possibly on another thread, raise atomic flags, and Update pays
 * out once it has seen both the reward and the close. The counters belong to no manager, so
 * requests are counted even when none exists. OnDestroy detaches the callbacks before it lets go
 * of the SDK.
 */
#include "services/AdManager.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/Reachability.h"
#include "persistence/DDOL.h"
#include "services/AdStandIn.h"
#include "services/AdsConfig.h"
#include "startup/DeveloperTools.h"
#include "ui/ScreenTextAnimation.h"
#include "util/PlatformUtils.h"

namespace game {
namespace {

constexpr const char* kMissingManager = "AdManager instance is null. The game wasn't launched from first scene";

// Counted from the SDK's thread as well as the main one.
struct AtomicStats {
    // One slot more than there are types: index 9 gathers values outside the enum, so an odd type
    // never writes past the array.
    std::atomic<std::size_t> requested[kRewardedAdTypeCount + 1] = {};
    std::atomic<std::size_t> rewardedShown{0}, rewarded{0}, closed{0}, granted{0};
    std::atomic<std::size_t> interstitialsShown{0}, interstitialsDenied{0};
};

// The static is built on first use, and the language makes that safe when two threads arrive
// together, so a callback may be the first to count.
AtomicStats& Counters() {
    static AtomicStats stats;
    return stats;
}

// Shared guard of the static entry points: it logs when no manager exists and returns null, and
// the caller then leaves without touching the SDK.
AdManager* Require() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) engine::Log::Info(kMissingManager);
    return ads;
}

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Game time is in seconds while the interstitial intervals are in milliseconds: 2.5 becomes 2500.
float NowMs() { return engine::Time::GameTime() * 1000.0f; }

// A description "Timeout" with code 7 reads "Timeout Code: 7".
std::string ErrorText(const engine::AdError& error) { return error.description + " Code: " + std::to_string(error.code); }

} // namespace

// The views point at string literals, so they stay valid for the whole run. A value outside the
// enum leaves the switch and gets the same name as SHOP_EXTRA_GEMS.
std::string_view PlacementName(RewardedAdType type) {
    switch (type) {
    case RewardedAdType::LVL_FINISHED_X_MONEY: return "End_Level_Winnings";
    case RewardedAdType::LVL_FINISHED_CLAIM_GIFT: return "End_Level_Claim_Skin_Gift";
    case RewardedAdType::LVL_FINISHED_CLAIM_BALLOON: return "End_Level_Claim_Balloon";
    case RewardedAdType::BUY_MORE_CHEST_KEYS: return "Buy_Chest_Keys";
    case RewardedAdType::SHOP_EXTRA_GEMS: return "Shop_Money";
    case RewardedAdType::SHOP_UNLOCK_SKIN: return "Shop_Skin";
    case RewardedAdType::LVL_FINISHED_EXTRA_BALLOON_PROGRESS: return "Balloon_progress";
    case RewardedAdType::LVL_FINISHED_EXTRA_GIFT_PROGRESS: return "Gift_progress";
    case RewardedAdType::LVL_FAILED_SKIP_LEVEL: return "Skip_Level";
    }
    return "Shop_Money";
}

// ---- the manager ----------------------------------------------------------------

void AdManager::Awake() {
    engine::DontDestroyOnLoad(GetObject());
    // Starting from the present makes the first check due on the first frame whose time is later
    // than this one.
    previousInterstitialLoadCheck = NowMs();
    // The SDK's clock and, headless, its deliveries are driven by the world.
    GetWorld()->GetSystem<engine::AdMediationSystem>();
    // Availability changes are posted to the main thread, so this system is fetched before
    // Initialize registers the callbacks that post them.
    GetWorld()->GetSystem<engine::MainThreadDispatchSystem>();
    Initialize();
    engine::App::OnApplicationPause.Add(this, &AdManager::ApplicationPaused);
    // The drawn ads are needed only when the SDK is simulated. They hang under this manager's
    // transform.
    if (engine::AdMediationSdk::DefaultSettings().kind == engine::AdSdkSettings::Kind::Simulated)
        AdStandIn::Build(*GetWorld(), transform());
}

// Works on the registered instance, not on the object whose Awake called it. The key must be
// copied before SubscribeListeners, which hands it to Init, and the listener pointers are set
// before any callback is registered, so the first report already finds its manager.
void AdManager::Initialize() {
    AdManager* ads = Require();
    if (ads == nullptr) return;
    ads->IS_AppKey = AdsConfig::Get().IS_AppKey;
    engine::Log::Info("Initializing AdManager");
    RewardedVideoListener::adManager = ads;
    InterstitialListener::adManager = ads;
    BannerListener::adManager = ads;
    ads->SubscribeListeners();
}

void AdManager::SubscribeListeners() {
    sdk_ = engine::AdMediationSdk::Shared();
    engine::AdCallbacks c;
    c.rewardedVideoOpened = &RewardedVideoListener::RewardedVideoAdOpenedEvent;
    c.rewardedVideoClosed = &RewardedVideoListener::RewardedVideoAdClosedEvent;
    c.rewardedVideoAvailabilityChanged = &RewardedVideoListener::RewardedVideoAvailabilityChangedEvent;
    c.rewardedVideoStarted = &RewardedVideoListener::RewardedVideoAdStartedEvent;
    c.rewardedVideoEnded = &RewardedVideoListener::RewardedVideoAdEndedEvent;
    c.rewardedVideoRewarded = &RewardedVideoListener::RewardedVideoAdRewardedEvent;
    c.rewardedVideoShowFailed = &RewardedVideoListener::RewardedVideoAdShowFailedEvent;
    c.rewardedVideoClicked = &RewardedVideoListener::RewardedVideoAdClickedEvent;
    c.interstitialReady = &InterstitialListener::InterstitialAdReadyEvent;
    c.interstitialLoadFailed = &InterstitialListener::InterstitialAdLoadFailedEvent;
    c.interstitialShowSucceeded = &InterstitialListener::InterstitialAdShowSucceededEvent;
    c.interstitialShowFailed = &InterstitialListener::InterstitialAdShowFailedEvent;
    c.interstitialClicked = &InterstitialListener::InterstitialAdClickedEvent;
    c.interstitialOpened = &InterstitialListener::InterstitialAdOpenedEvent;
    c.interstitialClosed = &InterstitialListener::InterstitialAdClosedEvent;
    c.bannerLoaded = &BannerListener::BannerAdLoadedEvent;
    c.bannerLoadFailed = &BannerListener::BannerAdLoadFailedEvent;
    c.bannerClicked = &BannerListener::BannerAdClickedEvent;
    c.bannerScreenPresented = &BannerListener::BannerAdScreenPresentedEvent;
    c.bannerScreenDismissed = &BannerListener::BannerAdScreenDismissedEvent;
    c.bannerLeftApplication = &BannerListener::BannerAdLeftApplicationEvent;
    // Callbacks go in before Init, so a report made while the SDK starts is not lost.
    sdk_->SetCallbacks(std::move(c));
    sdk_->Init(IS_AppKey);
}

void AdManager::OnDestroy() {
    // Awake subscribes without checking for a duplicate, so the removal stands before the early
    // return below.
    engine::App::OnApplicationPause.Remove(this, &AdManager::ApplicationPaused);
    // A duplicate must stop here: clearing the callbacks would cut off the manager that is still
    // in use. A null sdk_ means nothing was registered through this object.
    if (IsDuplicate() || sdk_ == nullptr) return;
    // After this no callback of the SDK's thread can still reach this manager.
    sdk_->SetCallbacks({});
    for (std::atomic<AdManager*>* listener :
         {&RewardedVideoListener::adManager, &InterstitialListener::adManager, &BannerListener::adManager}) {
        // A failed exchange writes the value it found into self, so each listener needs a fresh
        // copy. A pointer is cleared only while it still names this manager; one that already
        // names another is left alone.
        AdManager* self = this;
        listener->compare_exchange_strong(self, nullptr);
    }
    sdk_.reset();
}

void AdManager::Update() {
    // Developer shortcut, like the game's others: a rewarded video with a test reward,
    // to try the ad path on any screen.
    if (DeveloperTools::KeysOn() && engine::Input::GetKeyDown(engine::Key::V))
        ShowRV(game::RewardedAdType::LVL_FINISHED_X_MONEY, [] { engine::Log::Info("Developer video: reward granted"); });

    const float t = NowMs();
    // Reading and clearing in one atomic step keeps a report that arrives in between from being
    // wiped; it is picked up on the next frame instead.
    if (interstitialReadyReported_.exchange(false)) previousInterstitialLoadSuccess = t;

    // Either flag may come first: a reward followed by a close, or a close followed by a late
    // reward, both end here. A video closed early without a reward sets only videoClosed and pays
    // nothing.
    if (videoRewarded && videoClosed) {
        // Both flags drop before the callback runs, so one video pays once even though
        // onRVComplete itself stays set.
        videoRewarded = false;
        videoClosed = false;
        Counters().granted += 1;
        // Calling an empty std::function would throw, and a caller may pass no callback.
        if (onRVComplete) onRVComplete();
    }

    // With Awake at 2000 ms, a first check at 2016 loads nothing, because the last success still
    // counts as 0 and 2016 is under the 30000 threshold. The next check falls due after 32016, and
    // asks for a load if still nothing is ready. A success at 40000 also holds back a check at
    // 62100, since only 22100 ms have passed.
    if (previousInterstitialLoadCheck < t) {
        previousInterstitialLoadCheck = t + INTERSTITIAL_LOAD_CHECK_INTERVAL_MS;
        engine::Log::Info("INTERSTITIAL LOAD CHECK 1");
        if (!sdk_->IsInterstitialReady() &&
            std::fabs(t - previousInterstitialLoadSuccess) > INTERSTITIAL_NOT_LOADING_THRESHOLD) {
            engine::Log::Info("INTERSTITIAL LOAD CHECK 2");
            sdk_->LoadInterstitial();
        }
    }
}

void AdManager::OnApplicationPause(bool pauseStatus) {
    AdManager* ads = Require();
    if (ads == nullptr) return;
    ads->sdk_->OnApplicationPause(pauseStatus);
}

bool AdManager::IsRewardedVideoLoaded() {
    AdManager* ads = Require();
    return ads != nullptr && ads->RewardedVideoLoaded;
}

// Counts the request first, whatever comes of it. On a desktop onComplete runs inside this call,
// before it returns; elsewhere it is stored and Update runs it on a later frame.
bool AdManager::ShowRV(game::RewardedAdType type, std::function<void()> onComplete) {
    const auto slot = static_cast<std::size_t>(type);
    // The cast to an unsigned type turns a negative value into a huge one, so this single
    // comparison catches values on both sides of the range.
    Counters().requested[slot < kRewardedAdTypeCount ? slot : kRewardedAdTypeCount] += 1;
    // A desktop has no ad network: the reward is granted at once.
    if (PlatformUtils::isDesktopPlatform()) {
        // This path counts a grant with no video shown, rewarded or closed, so granted can exceed
        // rewarded in the stats.
        Counters().granted += 1;
        if (onComplete) onComplete();
        return true;
    }
    AdManager* ads = Require();
    if (ads == nullptr) return false;
    ads->RewardedAdType = type;
    ads->onRVComplete = std::move(onComplete);
    if (ads->RewardedVideoLoaded) return ads->ShowRewardedVideo(type);
    engine::Log::Info("RV seems not loaded");
    // Reachability only chooses the message; the request is refused either way.
    const bool online = engine::Reachability::Current() != engine::NetworkReachability::NotReachable;
    ScreenTextAnimation::Animate(online ? "Ad is loading. Please wait..." : "There is no internet connection!",
                                 {0.5f, 0.5f});
    return false;
}

bool AdManager::ShowRewardedVideo(game::RewardedAdType type) {
    if (!RewardedVideoLoaded) {
        engine::Log::Info("ShowRewardedVideo - Video Not Loaded");
        return false;
    }
    engine::Log::Info("ShowRewardedVideo - Success Show()");
    Counters().rewardedShown += 1;
    // The view is copied into a std::string of its own for the SDK.
    sdk_->ShowRewardedVideo(std::string(PlacementName(type)));
    return true;
}

void AdManager::ShowInterstitial() {
    AdManager* ads = Require();
    if (ads == nullptr) return;
    // The publisher decides how often interstitials may interrupt the game.
    engine::PublisherSdk& publisher = engine::PublisherSdk::Get();
    // A refusal by the publisher is counted and the SDK is not asked at all.
    if (!publisher.CanShowInterstitial()) {
        Counters().interstitialsDenied += 1;
        return;
    }
    // One that cannot show now does not use up the publisher's allowance.
    if (ads->sdk_->IsInterstitialReady()) {
        publisher.InterstitialShown();
        Counters().interstitialsShown += 1;
    }
    // The SDK is asked even when nothing is ready; readiness decides only whether the allowance
    // and the count are charged.
    ads->sdk_->ShowInterstitial();
}

bool AdManager::IsInterstitialLoaded() {
    AdManager* ads = Require();
    return ads != nullptr && ads->sdk_->IsInterstitialReady();
}

void AdManager::RequestBanner() {
    AdManager* ads = Require();
    if (ads == nullptr) return;
    // Notes that a banner was asked for, not that one has loaded.
    ads->bannerRequested_ = true;
    ads->sdk_->LoadBanner();
}

void AdManager::ToggleBanner(bool show) {
    AdManager* ads = Require();
    if (ads == nullptr) return;
    engine::Log::Info(std::string("ToggleBanner: ") + TrueFalse(show));
    // Holds the game's last wish, which may differ from what the SDK has on screen.
    ads->bannerShown_ = show;
    if (show) ads->sdk_->DisplayBanner();
    else ads->sdk_->HideBanner();
}

// Each counter is read on its own, so a snapshot taken while the SDK's thread is counting can mix
// two moments. The loop includes index kRewardedAdTypeCount, the slot for unknown types.
AdManager::Stats AdManager::CurrentStats() {
    const AtomicStats& c = Counters();
    Stats s;
    for (std::size_t i = 0; i <= kRewardedAdTypeCount; ++i) s.requested[i] = c.requested[i];
    s.rewardedShown = c.rewardedShown;
    s.rewarded = c.rewarded;
    s.closed = c.closed;
    s.granted = c.granted;
    s.interstitialsShown = c.interstitialsShown;
    s.interstitialsDenied = c.interstitialsDenied;
    return s;
}

void AdManager::ClearStats() {
    AtomicStats& c = Counters();
    for (auto& r : c.requested) r = 0;
    // Assigning to an atomic returns the plain value, so the chain passes 0 along without reading
    // any counter back.
    c.rewardedShown = c.rewarded = c.closed = c.granted = 0;
    c.interstitialsShown = c.interstitialsDenied = 0;
}

// ---- rewarded video callbacks (any thread) ----------------------------------------

void RewardedVideoListener::RewardedVideoAdOpenedEvent() {
    engine::Log::Info("[AdManager] RV AdOpened");
    engine::Time::SetTimeScale(0);
    // A video closed early leaves videoClosed set. Clearing it here keeps the next video's reward
    // from being paid while that video is still open.
    if (AdManager* ads = adManager) ads->videoClosed = false;
}

void RewardedVideoListener::RewardedVideoAdClosedEvent() {
    engine::Log::Info("[AdManager] RV AdClosed");
    // Sets the scale to 1 whatever it was before the ad opened.
    engine::Time::SetTimeScale(1);
    Counters().closed += 1;
    if (AdManager* ads = adManager) ads->videoClosed = true;
}

void RewardedVideoListener::RewardedVideoAvailabilityChangedEvent(bool available) {
    engine::Log::Info(std::string("[AdManager] RV Availablity Changed: ") + TrueFalse(available));
    // Screens listen to this: it must reach them on the main thread.
    engine::MainThreadDispatcher::Post([available] {
        // The manager is looked up when the task runs, not when it is posted, as it may be gone by
        // then. The field is written before the event is raised, so a screen that calls
        // IsRewardedVideoLoaded from its handler sees the new state.
        if (AdManager* ads = AdManager::Instance()) ads->RewardedVideoLoaded = available;
        AdManager::OnRVStateChanged.Raise(available);
    });
}

void RewardedVideoListener::RewardedVideoAdStartedEvent() {
    engine::Log::Info("[AdManager] RV AdStarted");
    // The click mark describes one ad: cleared as it starts, set when it is clicked.
    WasAdClicked = false;
}

void RewardedVideoListener::RewardedVideoAdEndedEvent() { engine::Log::Info("[AdManager] RV AdEnded"); }

// Only marks the reward as earned. The grant waits for Update, so game code never runs on the
// SDK's thread.
void RewardedVideoListener::RewardedVideoAdRewardedEvent(const std::string&) {
    engine::Log::Info("[AdManager] RV AdRewarded");
    Counters().rewarded += 1;
    if (AdManager* ads = adManager) ads->videoRewarded = true;
}

// Raises neither flag, so a failed show gives Update nothing to pay out.
void RewardedVideoListener::RewardedVideoAdShowFailedEvent(const engine::AdError& error) {
    engine::Log::Info("[AdManager] RV AdShowFailed: " + ErrorText(error));
}

void RewardedVideoListener::RewardedVideoAdClickedEvent(const std::string&) {
    engine::Log::Info("[AdManager] RV AdClicked");
    WasAdClicked = true;
}

// ---- interstitial callbacks (any thread) ------------------------------------------

void InterstitialListener::InterstitialAdReadyEvent() {
    engine::Log::Info("[AdManager] Interstitial AdReady");
    // The game clock belongs to the main thread; the next frame stamps the time.
    if (AdManager* ads = adManager) ads->interstitialReadyReported_ = true;
}

void InterstitialListener::InterstitialAdLoadFailedEvent(const engine::AdError& error) {
    engine::Log::Info("[AdManager] Interstitial LoadFailed: " + ErrorText(error));
}

void InterstitialListener::InterstitialAdShowSucceededEvent() {}

void InterstitialListener::InterstitialAdShowFailedEvent(const engine::AdError& error) {
    engine::Log::Info("[AdManager] Interstitial ShowFailed: " + ErrorText(error));
}

void InterstitialListener::InterstitialAdClickedEvent() {
    engine::Log::Info("[AdManager] Interstitial Clicked");
    WasAdClicked = true;
}

void InterstitialListener::InterstitialAdOpenedEvent() {
    engine::Time::SetTimeScale(0);
    engine::Log::Info("[AdManager] Interstitial Opened");
    WasAdClicked = false;
}

void InterstitialListener::InterstitialAdClosedEvent() {
    engine::Time::SetTimeScale(1);
    engine::Log::Info("[AdManager] Interstitial AdClosed");
    // Asks for the next interstitial at once, which leaves the timed check in Update as a
    // fallback.
    if (AdManager* ads = adManager) ads->sdk_->LoadInterstitial();
}

// ---- banner callbacks (any thread) ------------------------------------------------

void BannerListener::BannerAdLoadedEvent() { engine::Log::Info("[AdManager] Banner AdLoaded"); }
// Like the other banner reports, this changes no state; bannerRequested_ and bannerShown_ follow
// the game's calls alone.
void BannerListener::BannerAdLoadFailedEvent(const engine::AdError& error) {
    engine::Log::Info("[AdManager] Banner AdFailedLoad: " + error.description + " " + std::to_string(error.code));
}
void BannerListener::BannerAdClickedEvent() { engine::Log::Info("[AdManager] Banner AdClicked"); }
void BannerListener::BannerAdScreenPresentedEvent() { engine::Log::Info("[AdManager] Banner AdScreenPresented"); }
void BannerListener::BannerAdScreenDismissedEvent() { engine::Log::Info("[AdManager] Banner AdScreenDismissed"); }
void BannerListener::BannerAdLeftApplicationEvent() { engine::Log::Info("[AdManager] Banner AdLeftApplication"); }

} // namespace game
