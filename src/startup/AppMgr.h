#pragma once
#include "persistence/SceneSingleton.h"

namespace game {

class AppMgr : public engine::Behaviour<AppMgr, SceneSingleton<AppMgr>> {
public:
    // True when the platform reports any network reachability.
    static bool HasInternetConnection();
    void CheckInterstitialAd() {}
};

} // namespace game
