#pragma once
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/events/Hook.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/FailCause.h"
#include "persistence/SceneSingleton.h"

namespace game {

class GroundChecker;

// The player's racer. It rides the level's spline through splineController; its own
// transform is the child that moves up and down in local space. There is no gravity:
// holding a touch lifts it while the balloon has fill, letting go sinks it at a speed
// that ramps up, and the ground sensor says when it stands.
class PlayerController : public engine::Behaviour<PlayerController, SceneSingleton<PlayerController>> {
public:
    // Raised by the helium pickup each time the player takes one.
    static inline engine::Hook<> OnHeliumCollected;

    engine::Ref<engine::SplineFollower> splineController;

    // Tuning, given by the character template.
    float ForwardSpeed = 0;
    float ForwardSpeedInAir = 0;
    float flySpeedUp = 0;
    float flySpeedDown = 0;

    // Thrown backwards by a wall, then tweened back to a slow forward run.
    float ForwardSpeedInStun = 0;
    float _flySpeedDownActual = 0;
    engine::Tween flySpeedDownTweener;
    float LightningBoltSpeedMultiplier = 1;
    // The passive-income upgrade, recomputed on every level load.
    float IncrementalSpeedMultiplier = 1;

    bool MovementEnabled = false;
    bool InputLocked = false;
    bool IsStunned = false;
    bool FlyingEnabled = true;
    bool IsDead = false;
    bool FlyTutorialActive = false;
    bool IsRunningOnFinish = false;
    bool IsFlyingOnFinish = false;
    int CollectedBalloonsOnFinishLine = 0;
    int CollectedBalloonsOnNewAB34 = 0;
    // Track position at the level's start (the level manager records it).
    float StartingAbsolutePos = 0;

    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<game::GroundChecker> GroundChecker;
    engine::Ref<engine::Animator> AnimatorDefault;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Renderer> bodyMeshRenderer;

    engine::Ref<engine::Object> mainBalloon;
    engine::Ref<engine::LineRenderer> balloonLine;
    engine::Ref<engine::Object> lineBottomPoint;
    engine::Ref<engine::Object> lineTopPoint;
    engine::Ref<engine::Transform> balloonLineStartPos;
    engine::Ref<engine::Transform> balloonLineEndPos;
    engine::Ref<engine::ParticleSystem> balloonPS1;
    engine::Ref<engine::ParticleSystem> balloonPS2;
    engine::Ref<engine::ParticleSystem> balloonUpgradePS1;
    engine::Ref<engine::ParticleSystem> balloonUpgradePS2;
    engine::Ref<engine::ParticleSystem> lightningBoltPS;
    engine::Ref<engine::TrailRenderer> finishAB52Trail;
    engine::Ref<engine::ParticleSystem> finishAB52PS;

    // Gameplay cameras, switched by priority; the upgrade camera belongs to the HUD's
    // upgrade buttons.
    engine::Ref<engine::VirtualCamera> mainVirtualCamera;
    engine::Ref<engine::VirtualCamera> finishEntranceVirtualCamera;
    engine::Ref<engine::VirtualCamera> finishJumpVirtualCamera;
    engine::Ref<engine::VirtualCamera> upgradeVirtualCamera;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ActivateLightningBolt();
    void StopFlying();
    // A wall ahead: stunned and thrown back, or killed with an almost empty balloon.
    void OnFrontGroundCollision();
    // The balloon pops and the level is lost; `cause` is what the failed dialog
    // tells (a wall met with too little helium, unless a hazard or a rival did it).
    void DieEndGame(FailCause cause = FailCause::EMPTY_BALLOON_WALL);
    void Die();
    void StopMovement();
    // Back to the animation state of a racer standing at the start line.
    void ResetState();
    void SetIdle();
    void StartFlyTutorial();
    void SwitchCameraToMain();
    void SwitchCameraToFinishEntrance();
    void SwitchCameraToFinishJump();

    // What the character does when it runs into a spiked pole or onto a jump pad; the
    // obstacles call these from their trigger contacts with the player.
    void OnSpikedPoleContact();
    void OnJumpPadContact();

    // The passive-income bonus for v upgrades bought.
    static float IncrementalSpeedFor(int v);
    // Balloon spent per second of rising at this fill.
    static float SpendRate(float amount);
    // A popped racer falls to whatever ground lies below it, or out of sight when
    // there is none; the rivals fall the same way.
    static void DropToGround(engine::Transform* racer);

    int ResetCount() const { return resetCount_; }
    // Height of the character over the track (its local y under the follower).
    float HeightOverTrack() const;
    // Below every floor, or at the track's end without having reached the finish.
    bool LeftTheWorld() const;

private:
    void OnLevelLoaded();
    void OnLevelBegin();
    void OnLevelEnd();
    void OnLevelWin();
    void OnGrounded();
    void OnLeavingGround();
    void OnABTestBigChanged();
    void StartSinkRamp();
    void PlayBalloonEffects(bool play);
    bool Grounded() const;
    engine::Transform* AnimatedModel() const;
    int resetCount_ = 0;
};

} // namespace game
