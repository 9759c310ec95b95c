#pragma once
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
    int ResetCount() const { return resetCount_; }

private:
    void OnLevelBegin();
    void OnLevelEnd();
    int resetCount_ = 0;
};

} // namespace game
