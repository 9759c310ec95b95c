#pragma once
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineFollower.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The player's racer. It rides the level's spline through splineController; its own
// transform is the child that moves up and down in local space.
class PlayerController : public engine::Behaviour<PlayerController, SceneSingleton<PlayerController>> {
public:
    engine::Ref<engine::SplineFollower> splineController;
    engine::Ref<engine::Renderer> bodyMeshRenderer;

    // Gameplay cameras, switched by priority; the upgrade camera belongs to the HUD's
    // upgrade buttons.
    engine::Ref<engine::VirtualCamera> mainVirtualCamera;
    engine::Ref<engine::VirtualCamera> finishEntranceVirtualCamera;
    engine::Ref<engine::VirtualCamera> finishJumpVirtualCamera;
    engine::Ref<engine::VirtualCamera> upgradeVirtualCamera;

    // Track position at the level's start (the level manager records it).
    float StartingAbsolutePos = 0;
    int CollectedBalloonsOnFinishLine = 0;
    int CollectedBalloonsOnNewAB34 = 0;

    bool MovementEnabled = false;
    bool IsDead = false;

    void Awake() override;
    void OnDestroy() override;

    // Back to the state of a racer standing at the start line.
    void ResetState();

    void SwitchCameraToMain();
    void SwitchCameraToFinishEntrance();
    void SwitchCameraToFinishJump();
    int ResetCount() const { return resetCount_; }

private:
    void OnLevelBegin();
    void OnLevelEnd();
    int resetCount_ = 0;
};

} // namespace game
