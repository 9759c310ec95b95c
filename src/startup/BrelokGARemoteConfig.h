#pragma once
#include "persistence/SceneSingleton.h"

namespace game {

// Holder of the remote configuration. No remote key is read: every setting keeps its
// stored or default value, so the fetch "completes" on the first frame.
class BrelokGARemoteConfig : public engine::Behaviour<BrelokGARemoteConfig, SceneSingleton<BrelokGARemoteConfig>> {
public:
    static constexpr float WAIT_TIME_FOR_CONFIG = 3.0f;

    static bool InitialConfigFetchCompleted() { return initialConfigFetchCompleted_; }
    static bool ConfigFetched() { return configFetched_; }

    float t = 0;

    void Awake() override;
    void Update() override;

private:
    static inline bool initialConfigFetchCompleted_ = false;
    static inline bool configFetched_ = false;
};

} // namespace game
