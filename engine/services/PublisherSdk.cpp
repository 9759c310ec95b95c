/*
 * Holds one process-wide SDK and implements the local one, which appends level events to a
 * JSON-lines file and rations interstitials by level and time. Start, LevelCompleted and
 * LevelFailed pass their callbacks to Later, so none runs inside the call that caused it.
 * LevelStarted and InterstitialShown feed the state that CanShowInterstitial reads, so its answer
 * depends on callers reporting both.
 */
#include "engine/services/PublisherSdk.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {
namespace {

std::shared_ptr<PublisherSdk>& Current() {
    static std::shared_ptr<PublisherSdk> sdk;
    return sdk;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

} // namespace

const char* RemoteConfigErrorName(RemoteConfigError error) {
    switch (error) {
    case RemoteConfigError::None: return "None";
    case RemoteConfigError::NetworkUnavailable: return "NetworkUnavailable";
    case RemoteConfigError::Timeout: return "Timeout";
    case RemoteConfigError::InvalidResponse: return "InvalidResponse";
    }
    return "Unknown";
}

PublisherSdk& PublisherSdk::Get() {
    auto& sdk = Current();
    // The slot is held by reference, so the SDK made here is what later calls return. It gets a
    // copy of the settings, so edits after this point only reach an SDK created after a Reset.
    if (!sdk) sdk = std::make_shared<LocalPublisherSdk>(DefaultSettings());
    return *sdk;
}

void PublisherSdk::Set(std::shared_ptr<PublisherSdk> sdk) { Current() = std::move(sdk); }

PublisherSdkSettings& PublisherSdk::DefaultSettings() {
    static PublisherSdkSettings settings;
    return settings;
}

void PublisherSdk::Reset() { Current().reset(); }

LocalPublisherSdk::LocalPublisherSdk(PublisherSdkSettings settings) : settings_(std::move(settings)) {}

void LocalPublisherSdk::Later(std::function<void()> fn, double delay) {
    // Callbacks must not reach an SDK that was replaced in the meantime.
    std::weak_ptr<LocalPublisherSdk> self = weak_from_this();
    if (World* world = World::Current()) world->GetSystem<MainThreadDispatchSystem>();
    MainThreadDispatcher::PostDelayed(delay, [self, fn = std::move(fn)] {
        // An instance not owned by a shared_ptr yields an empty weak_ptr, so its callbacks would
        // be dropped here.
        if (self.lock()) fn();
    });
}

void LocalPublisherSdk::Start() {
    if (started_) return;
    started_ = true;
    // Posted before the ready callback, so with a zero delay both run in the same drain, loaded
    // first.
    Later([this] { OnLoaded.Raise(true, RemoteConfigError::None); });
    Later(
        [this] {
            // Set before raising, so a listener that asks IsReady already sees true.
            ready_ = true;
            OnReady.Raise();
        },
        settings_.readyDelaySeconds);
}

std::string LocalPublisherSdk::AnalyticsPath() const {
    if (!settings_.analyticsFile.empty()) return settings_.analyticsFile;
    const std::string& dir = Application::dataDir();
    return (std::filesystem::path(dir.empty() ? "." : dir) / "analytics.jsonl").string();
}

void LocalPublisherSdk::Record(const char* event, int level) {
    const std::filesystem::path path = AnalyticsPath();
    std::error_code ec;
    // The error_code overload does not throw; a directory that could not be made shows up as the
    // failed open below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (!out) {
        Log::Error("Cannot write the analytics file " + path.string());
        return;
    }
    // The json object sorts its keys, so a line starts {"event":"level_failed","level":4, with the
    // time last.
    const nlohmann::json line = {{"time", UtcNow()}, {"event", event}, {"level", level}};
    out << line.dump() << '\n';
}

void LocalPublisherSdk::LevelStarted(int level) {
    // Only ever rises, so replaying level 1 after level 5 does not withdraw the interstitial
    // permission.
    if (level > highestLevelStarted_) highestLevelStarted_ = level;
    Record("level_started", level);
}

void LocalPublisherSdk::LevelCompleted(int level, std::function<void()> done) {
    Record("level_completed", level);
    if (done) Later(std::move(done));
}

void LocalPublisherSdk::LevelFailed(int level, std::function<void()> done) {
    Record("level_failed", level);
    if (done) Later(std::move(done));
}

// With the default settings, level 2 is refused and level 3 allowed; after one shown at 100 s, the
// next is allowed from 130 s.
bool LocalPublisherSdk::CanShowInterstitial() const {
    if (highestLevelStarted_ < settings_.interstitialFirstLevel) return false;
    if (!interstitialShown_) return true;
    return Time::UnscaledTimeExact() - lastInterstitialTime_ >= settings_.interstitialMinIntervalSeconds;
}

void LocalPublisherSdk::InterstitialShown() {
    interstitialShown_ = true;
    lastInterstitialTime_ = Time::UnscaledTimeExact();
}

bool LocalPublisherSdk::OpenPrivacyPage() { return LinkOpener::Open(settings_.privacyUrl); }

} // namespace engine
