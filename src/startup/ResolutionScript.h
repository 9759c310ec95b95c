#pragma once
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

// The first scene: the developer-mode gate, the screen check, then the second scene.
class ResolutionScript : public engine::Behaviour<ResolutionScript> {
public:
    static inline const std::string NEXT_SCENE_NAME = "Brelok_SecondScene";
    static inline const std::string DeveloperModeForcedByUserKey = "DeveloperModeForcedByUserKey";
    // Widths up to this many pixels need no resolution change.
    static constexpr int kSmallScreenWidth = 800;

    engine::Ref<engine::Object> developerPanel;
    engine::Ref<engine::Object> developerConfirmationButton;
    bool developerConfirmation = false;
    engine::Ref<engine::Camera> currentCamera;
    bool completed = false;

    void Awake() override;
    void Start() override;

    // The confirmation button's handler: start-up goes on in developer mode.
    void SetDeveloperConfirmed();

private:
    engine::Routine StartCR();
    engine::Routine LoadNextSceneCR();
};

} // namespace game
