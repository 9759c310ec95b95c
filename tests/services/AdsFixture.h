/*
 * Scaffolding for ad manager tests: it puts process-wide services into a known state, builds a
 * world, and lets the test drive time by stepping frames. A test first picks a network, either the
 * recorder, whose fields it reads and whose callbacks it raises, or the simulated one. It then
 * makes the manager and steps the world until the expected effect shows. Preferences, SDK
 * instances, default settings and the platform are shared by the whole process, so set-up and
 * tear-down both reset them.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/AdMediation.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/Reachability.h"
#include "services/AdManager.h"

namespace test {

// An ad network that only writes down what it was asked, for checks of what the
// manager sends; its callbacks are raised by the test itself.
class RecordingAdSdk final : public engine::AdMediationSdk {
public:
    std::vector<std::string> shownVideos;
    int interstitialsShown = 0, interstitialLoads = 0, bannerLoads = 0, inits = 0;
    // The test sets interstitialReady itself: showing an interstitial does not clear it.
    // bannerShown follows display and hide, not loading.
    bool interstitialReady = false, bannerShown = false;
    std::vector<bool> pauses;
    engine::AdCallbacks callbacks;

    void Init(const std::string&) override { ++inits; }
    void SetCallbacks(engine::AdCallbacks c) override { callbacks = std::move(c); }
    void LoadBanner() override { ++bannerLoads; }
    void DisplayBanner() override { bannerShown = true; }
    void HideBanner() override { bannerShown = false; }
    bool BannerVisible() const override { return bannerShown; }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitialsShown; }
    // A video is on offer at any time, so a request cannot fail here for lack of one.
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(const std::string& placement) override { shownVideos.push_back(placement); }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    engine::AdScreen Screen() const override { return {}; }
    void Close() override {}
    // Time and waiting do nothing, so no callback arrives unless the test calls it through
    // callbacks.
    void Advance(double) override {}
    void WaitIdle() override {}
};

// A world on a phone (Android unless a test says otherwise), an in-memory save, a
// fresh ad network and counters; the ad manager is made by the test.
class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Application::platform() = engine::Platform::Android;
        engine::Application::isHeadless = true;
        engine::Log::SetEnabled(true);
        engine::Log::ClearCaptured();
        engine::MainThreadDispatcher::Clear();
        // The process id keeps test processes running side by side from sharing one analytics
        // file.
        analytics_ = std::filesystem::temp_directory_path() / ("hd_ads_" + std::to_string(::getpid()) + ".jsonl");
        engine::PublisherSdk::Reset();
        engine::PublisherSdk::DefaultSettings() = {};
        engine::PublisherSdk::DefaultSettings().analyticsFile = analytics_.string();
        engine::AdMediationSdk::Reset();
        engine::AdMediationSdk::DefaultSettings() = {};
        game::AdManager::ClearStats();
        world_ = std::make_unique<engine::World>();
        // The result is dropped: the call is made so that the world has the system that runs
        // posted callbacks when it steps.
        world_->GetSystem<engine::MainThreadDispatchSystem>();
    }
    void TearDown() override {
        // The world goes first, so its components end while the SDKs and the preference store are
        // still in place.
        world_.reset();
        engine::AdMediationSdk::Reset();
        engine::AdMediationSdk::DefaultSettings() = {};
        engine::PublisherSdk::Reset();
        engine::Reachability::ClearOverride();
        engine::Time::SetTimeScale(1);
        engine::Application::platform() = engine::Platform::LinuxPlayer;
        // Removing a file that does not exist is no error, so tests that write no analytics pass
        // through here too.
        std::filesystem::remove(analytics_);
        engine::Prefs::Reset();
    }

    // Adds the component while its object is inactive, then activates it, so it comes alive in one
    // known place. The world owns the result; the pointer must not be used after world_ is reset.
    game::AdManager* MakeManager() {
        engine::Object* o = world_->CreateObject("AdManager");
        o->SetActive(false);
        auto* ads = o->AddComponent<game::AdManager>();
        o->SetActive(true);
        return ads;
    }
    // The test shares ownership of the recorder, so its records stay readable even after the
    // mediation SDK is reset. Call it before making the manager.
    std::shared_ptr<RecordingAdSdk> UseRecordingSdk() {
        auto sdk = std::make_shared<RecordingAdSdk>();
        engine::AdMediationSdk::Set(sdk);
        return sdk;
    }
    // The simulated network with quick loads, made by the next manager.
    void UseSimulatedSdk(engine::AdSdkSettings s = {}) {
        // The kind is forced whatever the caller passed; the other settings are kept.
        s.kind = engine::AdSdkSettings::Kind::Simulated;
        engine::AdMediationSdk::DefaultSettings() = s;
        engine::AdMediationSdk::Reset();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    // Steps until pred holds; false when it never did within maxFrames.
    template <class Pred>
    bool Until(Pred pred, int maxFrames = 2000) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // default limit of 2000 frames is about 33 s of game time.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        // Looks once more, because the last step may be the one that made the condition true.
        return pred();
    }
    // Counts captured lines equal to the whole text; a line that merely contains it does not
    // count.
    static int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Captured()) n += line.text == text ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::World> world_;
    std::filesystem::path analytics_;
};

} // namespace test
