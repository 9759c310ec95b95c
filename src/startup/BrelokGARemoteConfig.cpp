/*
 * Keeps a single instance across scene loads and reports the initial fetch as completed on its
 * first update.
 */
#include "startup/BrelokGARemoteConfig.h"

#include "engine/core/Time.h"

namespace game {

void BrelokGARemoteConfig::Awake() {
    SceneSingleton<BrelokGARemoteConfig>::Awake();
    if (IsDuplicate()) return;
    engine::DontDestroyOnLoad(GetObject());
}

void BrelokGARemoteConfig::Update() {
    // The flag is static, so a later instance returns here at once.
    if (initialConfigFetchCompleted_) return;
    t += engine::Time::DeltaTime();
    initialConfigFetchCompleted_ = true;
}

} // namespace game
