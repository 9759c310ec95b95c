#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineFollower.h"
#include "rivals/EnemyPumpController.h"

namespace game {

// A computer rival: the player's racer driven by trigger volumes instead of touches.
class EnemyController : public engine::Behaviour<EnemyController> {
public:
    engine::Ref<engine::SplineFollower> splineController;
    engine::Ref<engine::Renderer> bodyMeshRenderer;
    engine::Ref<EnemyPumpController> enemyPumpController;

    float StartingAbsolutePos = 0;
    bool MovementEnabled = false;
    bool IsDead = false;
    // The bolt pickup's boost, tweened back to 1.
    float LightningBoltSpeedMultiplier = 1;

    void ResetState();
    // Stops the rival where it stands (a death obstacle).
    void Die();
    void ActivateLightningBolt();
    int ResetCount() const { return resetCount_; }

private:
    int resetCount_ = 0;
};

} // namespace game
