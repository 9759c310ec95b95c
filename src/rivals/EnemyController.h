#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "rivals/EnemyGroundChecker.h"
#include "rivals/EnemyPumpController.h"

namespace game {

// A computer rival: the player's racer and flight model with its touch pressed and
// released by trigger volumes along the level. It has no cameras and no tutorial,
// its death never ends the level, and it is pulled up to just behind a player that
// runs away from it.
class EnemyController : public engine::Behaviour<EnemyController> {
public:
    engine::Ref<engine::SplineFollower> splineController;

    float ForwardSpeed = 0;
    float ForwardSpeedInAir = 0;
    float ForwardSpeedInStun = 0;
    float flySpeedUp = 0;
    float flySpeedDown = 0;
    float _flySpeedDownActual = 0;
    engine::Tween flySpeedDownTweener;
    float LightningBoltSpeedMultiplier = 1;
    float IncrementalSpeedMultiplier = 1;

    bool MovementEnabled = false;
    bool InputLocked = false;
    bool IsStunned = false;
    bool FlyingEnabled = true;
    bool IsDead = false;
    bool IsFlyingOnFinish = false;
    bool IsRunningOnFinish = false;
    float StartingAbsolutePos = 0;

    // The simulated touch: a press for one frame, a release, a hold.
    bool TOUCH_DOWN = false;
    bool TOUCH_UP = false;
    bool TOUCH_DRAGGING = false;
    float nextTeleportToPlayerCheckTime = 0;

    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> AnimatorDefault;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Renderer> bodyMeshRenderer;
    engine::Ref<EnemyPumpController> enemyPumpController;
    engine::Ref<EnemyGroundChecker> enemyGroundChecker;

    engine::Ref<engine::Object> mainBalloon;
    engine::Ref<engine::LineRenderer> balloonLine;
    engine::Ref<engine::Object> lineBottomPoint;
    engine::Ref<engine::Object> lineTopPoint;
    engine::Ref<engine::Transform> balloonLineStartPos;
    engine::Ref<engine::Transform> balloonLineEndPos;
    engine::Ref<engine::ParticleSystem> balloonPS1;
    engine::Ref<engine::ParticleSystem> balloonPS2;
    engine::Ref<engine::ParticleSystem> lightningBoltPS;
    engine::Ref<engine::TrailRenderer> finishAB52Trail;
    engine::Ref<engine::ParticleSystem> finishAB52PS;

    // How far behind the player a rival may fall before it is pulled up, and how
    // often that is looked at.
    static constexpr float kCatchUpGap = 5.0f;
    static constexpr float kCatchUpInterval = 4.0f;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ActivateLightningBolt();
    void StopFlying();
    void OnFrontGroundCollision();
    void DieEndGame();
    void Die();
    void StopMovement();
    void ResetState();
    void SetIdle();
    // The sink ramp after a release; the release triggers start it.
    void OnLeavingGround();
    void PlayBalloonEffects(bool play);

    // The passive-income bonus for v upgrades: a little under the player's.
    static float IncrementalSpeedFor(int v);

    int ResetCount() const { return resetCount_; }
    float HeightOverTrack() const;
    float Distance() const;
    float Fill() const;

private:
    void OnLevelLoaded();
    void OnLevelBegin();
    void OnLevelEnd();
    void OnLevelWin();
    void OnGrounded();
    void OnABTestBigChanged();
    void CatchUpWithPlayer();
    bool Grounded() const;
    int resetCount_ = 0;
    // The sensor whose per-instance hooks this rival listens to.
    engine::Ref<EnemyGroundChecker> listenedGround_;
};

} // namespace game
