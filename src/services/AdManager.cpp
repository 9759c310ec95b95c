#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "persistence/DDOL.h"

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

void AdManager::RequestBanner() { bannerRequested_ = true; }

void AdManager::ToggleBanner(bool show) {
    engine::Log::Info(std::string("ToggleBanner: ") + (show ? "True" : "False"));
    bannerShown_ = show;
}

} // namespace game
