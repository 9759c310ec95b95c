/*
 * Connects the ad, haptics and sound services to the command line, the content folder and the
 * dump. AddServicesOptions binds the options to one static object, parsing fills it, and
 * ConfigureServices copies it into the SDK's default settings, so it has to run after parsing. The
 * dump sections read live counters when their callbacks run and capture nothing.
 */
#include "services/ServicesSetup.h"

#include <filesystem>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/Dump.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Haptics.h"
#include "services/AdManager.h"
#include "services/AdsConfig.h"
#include "services/AudioManager.h"
#include "util/PlatformUtils.h"

namespace game {
namespace {

struct AdOptions {
    std::string ads; // empty: by platform
    bool noVideos = false;
    double loadSeconds = 3;
    double videoSeconds = 5;
};

// The options need static storage because CLI11 keeps references to these fields and writes to
// them during parsing, after AddServicesOptions has returned.
AdOptions& Options() {
    static AdOptions o;
    return o;
}

void EndAdsWithTheRun() { engine::AdMediationSdk::Reset(); }

} // namespace

void AddServicesOptions(CLI::App& app) {
    AdOptions& o = Options();
    // Puts back the defaults so values from an earlier parse don't carry over. The object is
    // assigned in place, so its address stays the same.
    o = AdOptions{};
    app.add_option("--ads", o.ads,
                   "Ad network: simulated (a stand-in ad on screen; the default with --platform android or ios) or none")
        ->check(CLI::IsMember({"simulated", "none"}));
    app.add_flag("--ads-no-videos", o.noVideos, "The simulated ad network never has a rewarded video");
    app.add_option("--ads-load-seconds", o.loadSeconds, "Seconds the simulated ad network takes to load an ad (0 to 600)")
        ->check(CLI::Range(0.0, 600.0));
    app.add_option("--ads-video-seconds", o.videoSeconds, "Length of a simulated rewarded video in seconds (0.5 to 600)")
        ->check(CLI::Range(0.5, 600.0));
}

bool LoadServicesConfig(const std::string& contentDir, std::string* error) {
    return AdsConfig::Load((std::filesystem::path(contentDir) / "config" / "ads.json").string(), error);
}

void ConfigureServices() {
    const AdOptions& o = Options();
    engine::AdSdkSettings& s = engine::AdMediationSdk::DefaultSettings();
    // Starts from fresh defaults, so settings without an option, such as the interstitial length,
    // don't keep a value from an earlier run.
    s = engine::AdSdkSettings{};
    const bool phone = PlatformUtils::isAndroid() || PlatformUtils::isApple();
    // An explicit --ads wins over the platform: "none" on a phone gives no ads, and "simulated" on
    // a desktop gives simulated ones. Only an empty value falls back to the platform.
    const bool simulated = o.ads.empty() ? phone : o.ads == "simulated";
    s.kind = simulated ? engine::AdSdkSettings::Kind::Simulated : engine::AdSdkSettings::Kind::None;
    s.videosUnavailable = o.noVideos;
    s.loadSeconds = o.loadSeconds;
    s.videoSeconds = o.videoSeconds;
    // The settings are complete before this reset; keep that order when adding one.
    engine::AdMediationSdk::Reset();
    engine::App::OnShutdown.Add(&EndAdsWithTheRun);
}

void AddServicesDumpSections() {
    engine::Dump::AddSection("ads", [] {
        const AdManager::Stats s = AdManager::CurrentStats();
        nlohmann::json requests = nlohmann::json::object();
        // Types never requested are left out. The slot after the last type counts unknown ones and
        // is added to any existing Shop_Money entry: 2 known and 1 unknown requests are reported
        // as 3.
        for (std::size_t i = 0; i < kRewardedAdTypeCount; ++i)
            if (s.requested[i] > 0) requests[std::string(PlacementName(static_cast<RewardedAdType>(i)))] = s.requested[i];
        // Unknown types share the fallback placement's name.
        if (s.requested[kRewardedAdTypeCount] > 0)
            requests["Shop_Money"] = requests.value("Shop_Money", std::size_t{0}) + s.requested[kRewardedAdTypeCount];
        nlohmann::json j = {{"requests", requests},          {"shown", s.rewardedShown},
                            {"rewarded", s.rewarded},        {"closed", s.closed},
                            {"granted", s.granted},          {"interstitialsShown", s.interstitialsShown},
                            {"interstitialsDenied", s.interstitialsDenied}};
        // Reports the configured choice, so it is filled in even when there is no ad manager.
        j["network"] = engine::AdMediationSdk::DefaultSettings().kind == engine::AdSdkSettings::Kind::Simulated
                           ? "simulated"
                           : "none";
        // Without a manager these two keys are absent, not false, so a reader of the dump must
        // allow for that.
        if (AdManager* ads = AdManager::Instance()) {
            j["RewardedVideoLoaded"] = ads->RewardedVideoLoaded;
            j["bannerShown"] = ads->BannerShown();
        }
        return j;
    });
    engine::Dump::AddSection("haptics", [] {
        using Kind = engine::HapticPulse::Kind;
        nlohmann::json presets = nlohmann::json::object();
        // Walks the presets by number and lists only those that were played, so an empty object
        // means none were.
        for (std::size_t i = 0; i < engine::kHapticPresetCount; ++i) {
            const auto preset = static_cast<engine::HapticPreset>(i);
            if (const std::size_t n = engine::Haptics::PresetCount(preset); n > 0)
                presets[engine::HapticPresetName(preset)] = n;
        }
        return nlohmann::json{{"presets", presets},
                              {"transient", engine::Haptics::Count(Kind::Transient)},
                              {"continuous", engine::Haptics::Count(Kind::Continuous)},
                              {"stops", engine::Haptics::Count(Kind::Stop)}};
    });
    engine::Dump::AddSection("sounds", [] {
        nlohmann::json byType = nlohmann::json::object();
        // Only values within FxType are listed, while the total also counts those outside it, so
        // the total can exceed the sum of the entries.
        for (std::size_t i = 0; i < kFxTypeCount; ++i)
            if (const std::size_t n = AudioManager::RequestCount(static_cast<FxType>(i)); n > 0)
                byType[std::string(EnumName(static_cast<FxType>(i)))] = n;
        return nlohmann::json{{"requests", byType}, {"total", AudioManager::TotalRequests()}};
    });
}

} // namespace game
