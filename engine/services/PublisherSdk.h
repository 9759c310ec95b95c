#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/events/Hook.h"

namespace engine {

// Why the publisher's remote configuration could not be fetched.
enum class RemoteConfigError { None, NetworkUnavailable, Timeout, InvalidResponse };
const char* RemoteConfigErrorName(RemoteConfigError error);

// Tuning of the local publisher SDK. Values a real SDK would fetch from its back end.
struct PublisherSdkSettings {
    // Real seconds between Start and the ready callback (--publisher-ready-delay).
    double readyDelaySeconds = 0;
    // At most one interstitial per this many real seconds...
    double interstitialMinIntervalSeconds = 30;
    // ...and none before this level has been started.
    int interstitialFirstLevel = 3;
    // The privacy page; must be https.
    std::string privacyUrl = "https://heliumdash.example.com/privacy";
    // Where level notifications go; empty: <data dir>/analytics.jsonl.
    std::string analyticsFile;
};

// The publisher's SDK: start-up with "loaded" and "ready" callbacks, level analytics,
// the interstitial permission and the privacy page. The callbacks arrive through the
// SDK's own dispatch, on a later frame of the main thread, never inside Start.
class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;

    Hook<bool, RemoteConfigError> OnLoaded;
    Hook<> OnReady;

    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
    virtual bool IsReady() const = 0;

    // Level numbers count from 1. The completion callbacks run on a later frame.
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level, std::function<void()> done = {}) = 0;
    virtual void LevelFailed(int level, std::function<void()> done = {}) = 0;

    // Whether an interstitial may be shown now; the ad layer reports each one shown.
    virtual bool CanShowInterstitial() const = 0;
    virtual void InterstitialShown() = 0;

    virtual bool OpenPrivacyPage() = 0;

    // The SDK the game talks to (the local one unless replaced).
    static PublisherSdk& Get();
    static void Set(std::shared_ptr<PublisherSdk> sdk);
    // Settings for the local SDK created by Get(); change them before the first Get().
    static PublisherSdkSettings& DefaultSettings();
    // Drops the current SDK; the next Get() makes a fresh local one.
    static void Reset();
};

// The local implementation: loaded on the frame after Start, ready after the
// configured delay; level notifications appended as JSON lines
// {"time": ISO-8601 UTC, "event": "level_started"|"level_completed"|"level_failed", "level": n}.
class LocalPublisherSdk final : public PublisherSdk, public std::enable_shared_from_this<LocalPublisherSdk> {
public:
    explicit LocalPublisherSdk(PublisherSdkSettings settings = {});

    void Start() override;
    bool IsStarted() const override { return started_; }
    bool IsReady() const override { return ready_; }
    void LevelStarted(int level) override;
    void LevelCompleted(int level, std::function<void()> done = {}) override;
    void LevelFailed(int level, std::function<void()> done = {}) override;
    bool CanShowInterstitial() const override;
    void InterstitialShown() override;
    bool OpenPrivacyPage() override;

    const PublisherSdkSettings& Settings() const { return settings_; }
    std::string AnalyticsPath() const;

private:
    void Record(const char* event, int level);
    void Later(std::function<void()> fn, double delay = 0);

    PublisherSdkSettings settings_;
    bool started_ = false;
    bool ready_ = false;
    int highestLevelStarted_ = 0;
    bool interstitialShown_ = false;
    double lastInterstitialTime_ = 0;
};

} // namespace engine
