#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "persistence/DDOL.h"
#include "util/PlatformUtils.h"

namespace game {

void AdManager::Awake() {
    SceneSingleton<AdManager>::Awake();
    if (IsDuplicate()) return;
    engine::DontDestroyOnLoad(GetObject());
}

bool AdManager::IsRewardedVideoLoaded() {
    AdManager* ads = Instance();
    if (ads == nullptr) {
        engine::Log::Info("AdManager instance is null. The game wasn't launched from first scene");
        return false;
    }
    return ads->RewardedVideoLoaded;
}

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

namespace {
AdManager* Require() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) engine::Log::Info("AdManager instance is null. The game wasn't launched from first scene");
    return ads;
}
} // namespace

bool AdManager::ShowRV(RewardedAdType, std::function<void()> onComplete) {
    // A desktop has no ad network: the reward is granted at once.
    if (PlatformUtils::isDesktopPlatform()) {
        if (onComplete) onComplete();
        return true;
    }
    AdManager* ads = Require();
    if (ads == nullptr) return false;
    engine::Log::Info("RV seems not loaded");
    return false;
}

void AdManager::ShowInterstitial() { Require(); }

bool AdManager::IsInterstitialLoaded() {
    Require();
    return false; // no interstitial network is connected yet
}

void AdManager::RequestBanner() { bannerRequested_ = true; }

void AdManager::ToggleBanner(bool show) {
    engine::Log::Info(std::string("ToggleBanner: ") + (show ? "True" : "False"));
    bannerShown_ = show;
}

} // namespace game
