/*
 * Keeps the game's one shared ad SDK and supplies two kinds: one that does nothing and one that
 * simulates a network. In the simulation, calls change state under mutex_ and queue timed events;
 * Advance moves the clock, and a worker thread runs whatever has come due. Events run without
 * mutex_ held and deliver callbacks under deliveryMutex_, so a callback can call back into the SDK
 * to load or show an ad. The system feeds the clock from the game's unscaled time and, in headless
 * runs, waits for due events before the frame goes on.
 */
#include "engine/services/AdMediation.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Starts empty and is filled by Shared() or Set(). The pointer has no lock of its own, so calls
// that read or replace it belong on one thread.
std::shared_ptr<AdMediationSdk>& CurrentMediation() {
    static std::shared_ptr<AdMediationSdk> sdk;
    return sdk;
}

// No ad network at all: nothing loads, nothing shows, nothing calls back.
class NoAdSdk final : public AdMediationSdk {
public:
    void Init(const std::string&) override {}
    void SetCallbacks(AdCallbacks) override {}
    void LoadBanner() override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    bool BannerVisible() const override { return false; }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(const std::string&) override {}
    void OnApplicationPause(bool) override {}
    AdScreen Screen() const override { return {}; }
    void Close() override {}
    void Advance(double) override {}
    void WaitIdle() override {}
};

// A local ad network that behaves like a real one where the game can tell: ads take
// a while to load, a shown video makes the next one load again, videos pay at their
// end, and every callback arrives from the SDK's own thread. Its clock is the
// game's unscaled time, so a headless run at any speed sees the same ad timings.
class SimulatedAdSdk final : public AdMediationSdk {
public:
    explicit SimulatedAdSdk(AdSdkSettings settings) : settings_(settings) {
        worker_ = std::thread([this] { Run(); });
    }
    ~SimulatedAdSdk() override {
        {
            // Setting the flag under the lock means the worker cannot miss it between testing its
            // condition and going to sleep. Events still queued are dropped; one already running
            // is finished before join() returns.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    void Init(const std::string& appKey) override {
        std::lock_guard lock(mutex_);
        // Only the first call counts, so repeated calls cannot queue a second initial load.
        if (initialized_) return;
        initialized_ = true;
        appKey_ = appKey;
        if (settings_.videosUnavailable)
            Schedule(0, [this] { Fire(&AdCallbacks::rewardedVideoAvailabilityChanged, false); });
        else
            ScheduleVideoLoad();
    }

    void SetCallbacks(AdCallbacks callbacks) override {
        // Taking the delivery lock waits out a callback that is running now.
        std::lock_guard lock(deliveryMutex_);
        callbacks_ = std::move(callbacks);
    }

    void LoadBanner() override {
        std::lock_guard lock(mutex_);
        if (bannerLoaded_ || bannerLoading_) return;
        bannerLoading_ = true;
        // The event runs later on the worker, when the lock taken here is long released, so it
        // takes mutex_ itself. The inner scope ends before Fire so that the callback can use the
        // SDK.
        Schedule(settings_.bannerLoadSeconds, [this] {
            {
                std::lock_guard inner(mutex_);
                bannerLoading_ = false;
                bannerLoaded_ = true;
            }
            Fire(&AdCallbacks::bannerLoaded);
        });
    }
    void DisplayBanner() override {
        std::lock_guard lock(mutex_);
        // Showing and loading are independent: a banner asked for before its load ends becomes
        // visible when the load completes.
        bannerShown_ = true;
    }
    void HideBanner() override {
        std::lock_guard lock(mutex_);
        bannerShown_ = false;
    }
    bool BannerVisible() const override {
        std::lock_guard lock(mutex_);
        return bannerLoaded_ && bannerShown_;
    }

    void LoadInterstitial() override {
        std::lock_guard lock(mutex_);
        if (interstitialReady_ || interstitialLoading_) return;
        interstitialLoading_ = true;
        Schedule(settings_.loadSeconds, [this] {
            {
                std::lock_guard inner(mutex_);
                interstitialLoading_ = false;
                interstitialReady_ = true;
            }
            Fire(&AdCallbacks::interstitialReady);
        });
    }
    bool IsInterstitialReady() const override {
        std::lock_guard lock(mutex_);
        return interstitialReady_;
    }
    void ShowInterstitial() override {
        std::lock_guard lock(mutex_);
        // A refusal is queued rather than reported here, so failures too arrive on the worker. If
        // another ad is open, the loaded interstitial stays ready for a later attempt.
        if (!interstitialReady_ || screen_.kind != AdKind::None) {
            Schedule(0, [this] { Fire(&AdCallbacks::interstitialShowFailed, AdError{"No ads to show", kAdErrorNotReady}); });
            return;
        }
        // Showing uses up the loaded ad. The next one loads only when LoadInterstitial is called,
        // unlike rewarded videos, which reload after closing.
        interstitialReady_ = false;
        Open(AdKind::Interstitial, "DefaultInterstitial", settings_.interstitialSeconds);
        Schedule(0, [this] {
            Fire(&AdCallbacks::interstitialOpened);
            Fire(&AdCallbacks::interstitialShowSucceeded);
        });
    }

    bool IsRewardedVideoAvailable() const override {
        std::lock_guard lock(mutex_);
        return videoAvailable_;
    }
    void ShowRewardedVideo(const std::string& placement) override {
        std::lock_guard lock(mutex_);
        if (!videoAvailable_ || screen_.kind != AdKind::None) {
            Schedule(0, [this] { Fire(&AdCallbacks::rewardedVideoShowFailed, AdError{"No ads to show", kAdErrorNoFill}); });
            return;
        }
        videoAvailable_ = false;
        const std::uint64_t ad = Open(AdKind::RewardedVideo, placement, settings_.videoSeconds);
        // One event fires all three, which fixes their order. Availability has already dropped by
        // now for anyone who polls it.
        Schedule(0, [this] {
            Fire(&AdCallbacks::rewardedVideoOpened);
            Fire(&AdCallbacks::rewardedVideoAvailabilityChanged, false);
            Fire(&AdCallbacks::rewardedVideoStarted);
        });
        // Due at the same clock value as the ad's endsAt, since both are computed from the same
        // clock_ under one lock. The id ties the event to this showing and not to a later one.
        Schedule(settings_.videoSeconds, [this, ad, placement] { EndVideo(ad, placement, true); });
    }

    void OnApplicationPause(bool paused) override {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }

    AdScreen Screen() const override {
        std::lock_guard lock(mutex_);
        AdScreen s;
        s.kind = screen_.kind;
        if (s.kind == AdKind::None) return s;
        s.placement = screen_.placement;
        // Clamped because the clock runs on past the end while the ad stays open. An ad opened at
        // 10 for 30 seconds shows 15 left at 25 and 0 from 40 onwards.
        s.secondsLeft = std::max(0.0, screen_.endsAt - clock_);
        s.watchedToEnd = clock_ >= screen_.endsAt;
        return s;
    }

    void Close() override {
        std::lock_guard lock(mutex_);
        if (screen_.kind == AdKind::None) return;
        const AdKind kind = screen_.kind;
        const std::uint64_t ad = screen_.id;
        const std::string placement = screen_.placement;
        // Judged on the clock the player saw: a countdown that reached zero on screen
        // has paid, even if the end has not been delivered yet.
        const bool watched = clock_ >= screen_.endsAt;
        // Clearing the screen makes a pending countdown event find a different id and stop. For a
        // video due to end at 40, closing at 25 sends only the closed callback; closing at 41 also
        // ends it and pays.
        screen_ = OpenAd{};
        if (kind == AdKind::Interstitial) {
            Schedule(0, [this] { Fire(&AdCallbacks::interstitialClosed); });
            return;
        }
        Schedule(0, [this, ad, placement, watched] {
            // Ending comes before closing, while the reward comes from EndVideo or after the
            // closed callback, depending on rewardAfterClose.
            if (watched) EndVideo(ad, placement, false);
            Fire(&AdCallbacks::rewardedVideoClosed);
            if (watched && settings_.rewardAfterClose) Fire(&AdCallbacks::rewardedVideoRewarded, placement);
        });
        // The reload time counts from the close, not from the start of the video.
        if (!settings_.videosUnavailable) ScheduleVideoLoad();
    }

    void Advance(double unscaledSeconds) override {
        {
            std::lock_guard lock(mutex_);
            // Written this way round to turn away NaN as well as zero and negative steps, so the
            // clock never runs backwards.
            if (!(unscaledSeconds > 0)) return;
            clock_ += unscaledSeconds;
        }
        wake_.notify_all();
    }

    void WaitIdle() override {
        std::unique_lock lock(mutex_);
        // Events due in the future do not count, or this would wait for time that only Advance can
        // supply. Zero-delay events queued by a callback do count. Calling it from a callback
        // would never return, because delivering_ stays true until that callback ends.
        idle_.wait(lock, [this] { return stop_ || (!delivering_ && !HasDue()); });
    }

private:
    struct Event {
        double due = 0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    struct OpenAd {
        AdKind kind = AdKind::None;
        std::uint64_t id = 0;
        std::string placement;
        double endsAt = 0;
    };

    // All under mutex_.
    void Schedule(double delay, std::function<void()> run) {
        queue_.push_back(Event{clock_ + delay, nextOrder_++, std::move(run)});
        std::push_heap(queue_.begin(), queue_.end(), Later);
        wake_.notify_all();
    }
    // The standard heap keeps its greatest element in front, so ordering by "later" puts the
    // earliest event there. Events due together run in the order they were queued: with orders 3
    // and 4, 3 goes first.
    static bool Later(const Event& a, const Event& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
    bool HasDue() const { return !queue_.empty() && queue_.front().due <= clock_; }
    std::uint64_t Open(AdKind kind, const std::string& placement, double seconds) {
        // Ids start at 1, so 0 can mean no open ad in screen_ and no ended video in endedAdId_.
        screen_ = OpenAd{kind, ++lastAdId_, placement, clock_ + seconds};
        return screen_.id;
    }
    void ScheduleVideoLoad() {
        Schedule(settings_.loadSeconds, [this] {
            {
                std::lock_guard lock(mutex_);
                // Guards against overlapping loads: only the first to finish announces the video.
                if (videoAvailable_) return;
                videoAvailable_ = true;
            }
            Fire(&AdCallbacks::rewardedVideoAvailabilityChanged, true);
        });
    }

    // On the worker. The end of a video is delivered once, by the countdown or by a
    // close that came after the countdown reached zero, whichever runs first.
    void EndVideo(std::uint64_t ad, const std::string& placement, bool fromCountdown) {
        {
            std::lock_guard lock(mutex_);
            // Ids only grow, so this one comparison rejects a second delivery for the same ad.
            if (ad <= endedAdId_) return;
            if (fromCountdown && screen_.id != ad) return; // closed early: no end, no pay
            endedAdId_ = ad;
        }
        Fire(&AdCallbacks::rewardedVideoEnded);
        if (!settings_.rewardAfterClose) Fire(&AdCallbacks::rewardedVideoRewarded, placement);
    }

    template <class Member, class... Args>
    void Fire(Member member, const Args&... args) {
        // Must be called without mutex_ held, since the callback may enter methods that take it.
        // Holding the delivery lock throughout the call is what lets SetCallbacks wait for it;
        // unset callbacks are skipped.
        std::lock_guard lock(deliveryMutex_);
        const auto& fn = callbacks_.*member;
        if (fn) fn(args...);
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || HasDue(); });
            if (stop_) break;
            std::pop_heap(queue_.begin(), queue_.end(), Later);
            // Moved out of the queue before unlocking, because other threads may then push events
            // and reallocate it.
            Event event = std::move(queue_.back());
            queue_.pop_back();
            // Raised before the lock is released, so WaitIdle never takes an empty queue for idle
            // while its last event is still running.
            delivering_ = true;
            lock.unlock();
            event.run();
            lock.lock();
            delivering_ = false;
            idle_.notify_all();
        }
        // Releases anyone in WaitIdle when the worker stops with due events still queued.
        idle_.notify_all();
    }

    const AdSdkSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Event> queue_;
    std::uint64_t nextOrder_ = 0;
    double clock_ = 0;
    bool stop_ = false;
    bool delivering_ = false;
    bool initialized_ = false;
    std::string appKey_;
    bool paused_ = false;
    bool bannerLoading_ = false, bannerLoaded_ = false, bannerShown_ = false;
    bool interstitialLoading_ = false, interstitialReady_ = false;
    bool videoAvailable_ = false;
    OpenAd screen_;
    std::uint64_t lastAdId_ = 0, endedAdId_ = 0;

    std::mutex deliveryMutex_;
    AdCallbacks callbacks_;

    std::thread worker_; // last: it starts once everything above exists
};

} // namespace

std::shared_ptr<AdMediationSdk> MakeAdMediationSdk(const AdSdkSettings& settings) {
    if (settings.kind == AdSdkSettings::Kind::Simulated) return std::make_shared<SimulatedAdSdk>(settings);
    return std::make_shared<NoAdSdk>();
}

// The reference lasts only as long as something owns the SDK. Code that must outlast a Set or
// Reset should hold the pointer from Shared().
AdMediationSdk& AdMediationSdk::Get() { return *Shared(); }

std::shared_ptr<AdMediationSdk> AdMediationSdk::Shared() {
    auto& sdk = CurrentMediation();
    // Created on first use from the settings at that moment. Each simulated SDK copies them, so
    // later changes to DefaultSettings affect only the next one made. After Reset or Set(nullptr),
    // the next call builds anew.
    if (!sdk) sdk = MakeAdMediationSdk(DefaultSettings());
    return sdk;
}

void AdMediationSdk::Set(std::shared_ptr<AdMediationSdk> sdk) { CurrentMediation() = std::move(sdk); }

AdSdkSettings& AdMediationSdk::DefaultSettings() {
    static AdSdkSettings settings;
    return settings;
}

void AdMediationSdk::Reset() { CurrentMediation().reset(); }

void AdMediationSystem::SampleInput() {
    std::shared_ptr<AdMediationSdk>& sdk = CurrentMediation();
    // Reads the slot directly instead of calling Shared(), so a game that never uses ads does not
    // get an SDK, or its thread, from the frame loop.
    if (!sdk) return;
    sdk->Advance(Time::UnscaledDeltaTime());
    // Headless frames can pass faster than the worker wakes. Waiting here delivers every due
    // callback in the same frame on each run.
    if (Application::isHeadless) sdk->WaitIdle();
}

} // namespace engine
