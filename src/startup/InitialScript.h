#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/services/PublisherSdk.h"

namespace game {

// The second scene: application settings, the publisher SDK's start, then the main scene.
class InitialScript : public engine::Behaviour<InitialScript> {
public:
    static inline const std::string NEXT_SCENE_NAME = "Brelok_MainScene";
    static constexpr int kTweenCapacity = 500;
    static constexpr int kSequenceCapacity = 300;

    bool VorendaleReady() const { return vorendaleReady_; }
    void SetVorendaleReady(bool value) { vorendaleReady_ = value; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnVorendaleLoadedEvent(bool success, engine::RemoteConfigError error);
    void OnVorendaleReadyEvent();

    // Keeps the engine log on even when developer mode is off (--verbose).
    static inline bool ForceLogOn = false;

private:
    engine::Routine StartCR();
    engine::Routine LoadNextSceneCR();
    bool vorendaleReady_ = false;
};

} // namespace game
