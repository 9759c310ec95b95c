/*
 * Drives the runner: each frame it turns touch, pump fill and ground contact into a height and a
 * distance along the track's spline. Level hooks set the phases: loading resets everything and
 * leaves movement off, the level's begin turns it on, and its end or a death turns it off again.
 * Height is changed on the controller's own local y, while forward motion goes to the spline
 * follower. The ground sensor's hooks start the sink and the landing effects, and speed is chosen
 * in the order ground, air, stun before the bolt and upgrade multipliers apply.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <array>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/GMgr.h"
#include "game/GamePool.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/Controls.h"
#include "player/GroundChecker.h"
#include "player/PumpController.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "ui/UIMgr.h"

namespace game {
namespace {

// Rising is ignored this long after the level's clock starts, so the tap that
// started the level does not lift the character off the line.
constexpr float kNoLiftTime = 0.2f;
constexpr float kSpendPerSecond = 0.8f;
constexpr float kSinkRampTime = 0.4f;
// Below this fill a wall kills instead of stunning.
constexpr float kWallKillFill = 0.1f;
// Negative, so a stun first throws the runner back along the track; the speed then climbs to
// kStunRecoverSpeed within kStunTime.
constexpr float kStunSpeed = -20.0f;
constexpr float kStunRecoverSpeed = 5.0f;
constexpr float kStunTime = 1.0f;
constexpr float kBoltMultiplier = 2.5f;
constexpr float kBoltTime = 1.0f;
constexpr float kFinishClampRate = 10.0f;
// The death drop looks for ground from a little above the character.
constexpr float kDropLift = 3.5f;
// Measured from the lifted start, so ground is found down to 26.5 units below the character.
constexpr float kDropReach = 30.0f;
constexpr float kDropToGroundTime = 0.7f;
constexpr float kDropIntoVoid = 20.0f;
constexpr float kDropIntoVoidTime = 1.0f;
constexpr float kFailDialogDelay = 1.0f;
constexpr float kWorldFloorDepth = 50.0f;
constexpr float kTrackEndSlack = 0.01f;
// The fail sting waits for the pop to ring out, in real time: the fail may freeze the game.
constexpr float kFailSoundDelay = 0.5f;
constexpr float kSpikedPoleFailDelay = 2.0f;
constexpr float kSpikedPoleKnockBack = 2.0f;
constexpr float kSpikedPoleKnockTime = 0.45f;
constexpr float kJumpPadRise = 20.0f;
constexpr float kJumpPadTime = 1.0f;

Controls* Input() { return Controls::Instance(); }

} // namespace

// Levels up to 3 add 3.5% each, later ones 1%. The offset of 1.1 joins the two parts without a
// jump: level 3 gives 1.105, level 4 gives 1.14 and level 5 gives 1.15.
float PlayerController::IncrementalSpeedFor(int v) {
    return v <= 3 ? 1.0f + 0.035f * static_cast<float>(v) : 1.1f + 0.01f * static_cast<float>(v);
}

// Fill spent per second of rising, in three steps so that a big balloon drains faster. A fill of
// 0.5 costs 0.8 a second, 1.5 costs 1.6, and 2 or more costs 2.4. Update asks again each frame, so
// the rate falls as the fill drops.
float PlayerController::SpendRate(float amount) {
    const float r = amount < 1.0f ? 1.0f : amount < 2.0f ? 2.0f : 3.0f;
    return r * kSpendPerSecond;
}

// Tweens the character down to the first hit in the buffer that is tagged "Ground"; other
// colliders on the way are passed over. With no ground among the hits it falls a fixed 20 units
// instead, so a death over a gap still shows a drop.
void PlayerController::DropToGround(engine::Transform* self) {
    std::array<engine::RaycastHit, 20> hits{};
    const int n = engine::Physics::Raycast(self->Position() + glm::vec3(0, kDropLift, 0), -self->Up(), kDropReach, hits);
    for (int i = 0; i < n; ++i) {
        engine::Object* o = hits[static_cast<std::size_t>(i)].GetObject();
        if (o != nullptr && o->CompareTag("Ground")) {
            engine::Tweens::MoveY(self, hits[static_cast<std::size_t>(i)].point.y, kDropToGroundTime);
            return;
        }
    }
    engine::Tweens::MoveY(self, self->Position().y - kDropIntoVoid, kDropIntoVoidTime);
}

void PlayerController::Awake() {
    SceneSingleton<PlayerController>::Awake();
    // A duplicate's object is already being destroyed, so it must not subscribe to any hook.
    if (IsDuplicate()) return;
    rb = GetComponent<engine::Rigidbody>();
    // Each handler is removed before it is added, so running Awake again on the same object leaves
    // one subscription and not two.
    GMgr::OnLevelLoaded.Remove(this, &PlayerController::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &PlayerController::OnLevelLoaded);
    GMgr::OnLevelBegin.Remove(this, &PlayerController::OnLevelBegin);
    GMgr::OnLevelBegin.Add(this, &PlayerController::OnLevelBegin);
    GMgr::OnLevelEnd.Remove(this, &PlayerController::OnLevelEnd);
    GMgr::OnLevelEnd.Add(this, &PlayerController::OnLevelEnd);
    GMgr::OnLevelWin.Remove(this, &PlayerController::OnLevelWin);
    GMgr::OnLevelWin.Add(this, &PlayerController::OnLevelWin);
    game::GroundChecker::OnGrounded.Remove(this, &PlayerController::OnGrounded);
    game::GroundChecker::OnGrounded.Add(this, &PlayerController::OnGrounded);
    game::GroundChecker::OnLeavingGround.Remove(this, &PlayerController::OnLeavingGround);
    game::GroundChecker::OnLeavingGround.Add(this, &PlayerController::OnLeavingGround);
    Storage::OnABTestBigChanged.Remove(this, &PlayerController::OnABTestBigChanged);
    Storage::OnABTestBigChanged.Add(this, &PlayerController::OnABTestBigChanged);
    transform()->SetLocalScale(glm::vec3(1.0f));
}

void PlayerController::OnDestroy() {
    game::GroundChecker::OnGrounded.Remove(this, &PlayerController::OnGrounded);
    game::GroundChecker::OnLeavingGround.Remove(this, &PlayerController::OnLeavingGround);
}

// Without a sensor this is false, and Update then treats the character as being in the air.
bool PlayerController::Grounded() const { return GroundChecker && GroundChecker->IsGrounded; }

// Follows whichever Animator is current, so it is null until one is set, and OnLevelLoaded must
// choose the Animator before it resets the model.
engine::Transform* PlayerController::AnimatedModel() const {
    return Animator ? Animator->transform() : nullptr;
}

float PlayerController::HeightOverTrack() const { return transform()->LocalPosition().y; }

void PlayerController::PlayBalloonEffects(bool play) {
    AudioManager::ToggleBalloonDeflate(play);
    for (engine::ParticleSystem* ps : {balloonPS1.Get(), balloonPS2.Get()}) {
        if (ps == nullptr) continue;
        if (play) ps->Play();
        else ps->Stop();
    }
}

void PlayerController::Update() {
    if (balloonLine && lineBottomPoint && lineTopPoint) {
        balloonLine->SetPosition(0, lineBottomPoint->transform()->Position());
        balloonLine->SetPosition(1, lineTopPoint->transform()->Position());
    }
    // The balloon's string is placed above this return, so it stays attached while the character
    // stands still or is dead.
    if (!Storage::ABTestBigCached || IsFlyingOnFinish || !MovementEnabled) return;

    const bool grounded = Grounded();
    if (Animator) Animator->SetBool("Crouch", !grounded);

    Controls* controls = Input();
    const bool touchDown = controls != nullptr && controls->TouchDown;
    const bool touchUp = controls != nullptr && controls->TouchUp;
    const bool dragging = controls != nullptr && controls->IsDragging;
    PumpController* pump = PumpController::Instance();

    // The tutorial holds the character on the spot until the first touch.
    if (FlyTutorialActive) {
        // The touch that ends the tutorial only starts the balloon effects; the return below holds
        // the character for this frame too, and motion begins with the next one.
        if (touchDown) {
            PlayBalloonEffects(true);
            if (UIMgr* ui = UIMgr::Instance(); ui != nullptr && ui->flyTutorial) ui->flyTutorial->SetActive(false);
            FlyTutorialActive = false;
        }
        return;
    }

    if (FlyingEnabled) {
        // Letting go restarts the sink from zero speed, so the character eases out of the climb. A
        // press on an empty pump starts no effects, since it gives no lift.
        if (touchUp) {
            StartSinkRamp();
            PlayBalloonEffects(false);
        }
        if (touchDown && pump != nullptr && pump->Amount() > 0) PlayBalloonEffects(true);
    }

    const float dt = engine::Time::DeltaTime();
    engine::Transform* self = transform();
    if (IsRunningOnFinish && !IsFlyingOnFinish) {
        LevelMgr* levels = LevelMgr::Instance();
        Level* level = levels != nullptr ? levels->CurrentLevel.Get() : nullptr;
        AB52Finish* finish = level != nullptr ? level->finish.Get() : nullptr;
        if (finish != nullptr && finish->playerYPosClamp) {
            const glm::vec3 p = self->Position();
            const float clampY = finish->playerYPosClamp->Position().y;
            // Eases the character down to the finish's height limit and never up to it. At dt 0.02
            // the factor is 0.2, so a fifth of the excess goes each frame; the clamp to 1 keeps a
            // long frame from overshooting. Only y changes.
            if (p.y > clampY) self->SetPosition(glm::mix(p, glm::vec3(p.x, clampY, p.z), std::clamp(dt * kFinishClampRate, 0.0f, 1.0f)));
        }
    }

    float speed = ForwardSpeed;
    bool rising = false;
    GMgr* gm = GMgr::Instance();
    // Rising takes a held touch, flying enabled, more than kNoLiftTime on the level's clock and
    // some fill left. The vibration comes before the fill test, so it is also asked for when the
    // pump is empty.
    if (dragging && FlyingEnabled && gm != nullptr && gm->GameRunningTime > kNoLiftTime) {
        GMgr::VibrateFly();
        if (pump != nullptr && pump->Amount() > 0) {
            glm::vec3 local = self->LocalPosition();
            local.y += dt * flySpeedUp;
            self->SetLocalPosition(local);
            // The run on the finish lifts for free. Elsewhere the fill is held at 0 or above, and
            // reaching 0 ends the lift in the next frame.
            if (!IsRunningOnFinish) pump->SetAmount(std::max(0.0f, pump->Amount() - SpendRate(pump->Amount()) * dt));
            speed = ForwardSpeedInAir;
            rising = true;
        }
    }
    // Uses the ground state read at the top of the frame. A held touch with an empty pump sinks
    // like no touch at all.
    if (!rising && !grounded) {
        glm::vec3 local = self->LocalPosition();
        local.y -= dt * _flySpeedDownActual;
        self->SetLocalPosition(local);
    }
    // Comes last among the speed choices, so a stun overrides both ground and air speed.
    if (IsStunned) speed = ForwardSpeedInStun;

    // The multipliers apply to the stun speed as well: with an upgrade factor of 1.07 and no bolt,
    // -20 becomes -21.4. At the bolt's start the same upgrade gives 2.5 * 1.07 = 2.675 times the
    // chosen speed.
    if (splineController)
        splineController->SetAbsolutePosition(splineController->absolutePosition +
                                              speed * dt * LightningBoltSpeedMultiplier * IncrementalSpeedMultiplier);
    // Tested after both moves, so it judges this frame's final place. DieEndGame clears
    // MovementEnabled, which keeps Update from getting here again until the next level begins.
    if (gm != nullptr && gm->Game_Running && LeftTheWorld()) DieEndGame();
}

bool PlayerController::LeftTheWorld() const {
    // Sunk this far under the track there is no road left to land on: every pit has
    // its death zone well above this, so only a run that has left the level gets here.
    if (HeightOverTrack() < -kWorldFloorDepth) return true;
    // The track's end, with the finish never reached: nothing could end the run now.
    const engine::SplineFollower* follower = splineController.Get();
    // A runner already on the finish may use up the track, so the length test is skipped for it;
    // the depth test above still applies.
    if (follower == nullptr || !follower->spline || IsRunningOnFinish) return false;
    // The slack counts a position just short of the end as the end: on a track 200 long, 199.99 is
    // enough.
    return follower->absolutePosition >= follower->spline->Length() - kTrackEndSlack;
}

// Runs after the frame's Update calls, so when both anchors are set these points replace the ones
// Update wrote and match where things have moved to since.
void PlayerController::LateUpdate() {
    if (balloonLine && balloonLineStartPos && balloonLineEndPos) {
        balloonLine->SetPosition(0, balloonLineStartPos->Position());
        balloonLine->SetPosition(1, balloonLineEndPos->Position());
    }
}

// Brings the sink speed from 0 to flySpeedDown over kSinkRampTime. The running tween is killed
// first, because leaving the ground and then releasing the touch can start two ramps close
// together, and both would write the same field.
void PlayerController::StartSinkRamp() {
    flySpeedDownTweener.Kill();
    _flySpeedDownActual = 0;
    flySpeedDownTweener = engine::Tweens::To(this, &_flySpeedDownActual, flySpeedDown, kSinkRampTime);
}

void PlayerController::OnLeavingGround() { StartSinkRamp(); }

void PlayerController::OnGrounded() {
    // The sound is cut before the movement check, so it also stops when a dead or waiting
    // character touches ground.
    AudioManager::ToggleBalloonDeflate(false);
    if (!MovementEnabled) return;
    // The animator's flag doubles as the memory of the last landing: smoke, sound and vibration
    // play only when it was still off, and it is switched on just below.
    if (Animator && !Animator->GetBool("Grounded")) {
        if (GamePool* pool = GamePool::Instance())
            pool->Spawn("SmokeExplosionPool", transform()->Position(), glm::vec3(0.0f));
        AudioManager::Play(FxType::GROUNDTOUCHSOUND, FxPlayMode::FRAME, 1, 1);
        VibrationMgr::Vibrate(VibrationType::MediumImpact);
    }
    if (Animator) {
        Animator->SetBool("Grounded", true);
        Animator->SetLayerWeight(1, 0);
    }
}

// A wall is reported in every frame it is within reach, so the IsDead test keeps one death from
// being played many times. A fill of 0.05, or no pump at all, kills; a fill of 0.5 stuns.
void PlayerController::OnFrontGroundCollision() {
    if (IsDead) return;
    PumpController* pump = PumpController::Instance();
    if (pump == nullptr || pump->Amount() < kWallKillFill) {
        DieEndGame();
        return;
    }
    IsStunned = true;
    ForwardSpeedInStun = kStunSpeed;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Insert(0, engine::Tweens::To(this, &ForwardSpeedInStun, kStunRecoverSpeed, kStunTime));
    // The sequence can outlive the controller, so the callback holds a Ref and does nothing once
    // the object is gone.
    s.InsertCallback(kStunTime, [self = engine::Ref<PlayerController>(this)] {
        if (self) self->IsStunned = false;
    });
    s.SetTarget(this);
}

// Movement and the dead flag are set before the fail is reported, so whatever OnFail sets off
// already sees a dead, stopped runner. The balloon, its string and the camera targets given up
// here come back in OnLevelLoaded.
void PlayerController::DieEndGame(FailCause cause) {
    MovementEnabled = false;
    IsDead = true;
    if (GMgr* gm = GMgr::Instance()) gm->OnFail(kFailDialogDelay, cause);
    if (Animator) {
        Animator->SetBool("Crouch", false);
        Animator->SetBool("SadIdle", true);
    }
    if (mainBalloon) {
        if (GamePool* pool = GamePool::Instance())
            pool->Spawn("PopParticlePool", mainBalloon->transform()->Position(), glm::vec3(0.0f));
        mainBalloon->SetActive(false);
    }
    if (balloonLine) balloonLine->GetObject()->SetActive(false);
    // Without targets the jump camera does not follow the body as it drops.
    if (finishJumpVirtualCamera) {
        finishJumpVirtualCamera->Follow.Reset();
        finishJumpVirtualCamera->LookAt.Reset();
    }
    AudioManager::Play(FxType::BALLOONPOP, FxPlayMode::FRAME, 0.35f, 1);
    VibrationMgr::Vibrate(VibrationType::MediumImpact);
    StartRoutine(AudioManager::PlayAfterUnscaled(kFailSoundDelay, FxType::FAIL));

    // Update no longer sinks the character once movement is off, so a tween has to bring the body
    // down.
    DropToGround(transform());
}

// Only halts movement: no fail is reported and IsDead stays as it was, unlike in DieEndGame.
void PlayerController::Die() { MovementEnabled = false; }

void PlayerController::StopMovement() {
    MovementEnabled = false;
    if (rb) {
        // The velocities are cleared so that none is left over when a later level load makes the
        // body dynamic again.
        rb->velocity = glm::vec3(0.0f);
        rb->angularVelocity = glm::vec3(0.0f);
        rb->isKinematic = true;
    }
}

void PlayerController::ResetState() {
    ++resetCount_;
    // A knock-back tween still running would go on moving the model after OnLevelLoaded has put it
    // back in place.
    if (engine::Transform* model = AnimatedModel()) engine::Tweens::Kill(model);
    if (Animator) {
        Animator->SetBool("Grounded", true);
        Animator->SetBool("Idle", true);
        Animator->SetBool("Dance", false);
        Animator->SetBool("FallingBackwards", false);
        Animator->SetBool("SadIdle", false);
        Animator->SetBool("Falling", false);
        // Set last over a gap or in the air (the tick stops with the level): left on,
        // the next start screen shows the runner crouched into the road.
        Animator->SetBool("Crouch", false);
        Animator->SetLayerWeight(1, 0);
    }
    SwitchCameraToMain();
}

void PlayerController::SetIdle() {
    if (!Animator) return;
    Animator->SetBool("Grounded", true);
    Animator->SetBool("Idle", true);
    Animator->SetLayerWeight(1, 0);
}

void PlayerController::StartFlyTutorial() {
    FlyTutorialActive = true;
    if (UIMgr* ui = UIMgr::Instance(); ui != nullptr && ui->flyTutorial) ui->flyTutorial->SetActive(true);
}

// Stays in force until the next level load enables flying again. A held touch no longer lifts, so
// a character in the air begins to sink.
void PlayerController::StopFlying() {
    FlyingEnabled = false;
    PlayBalloonEffects(false);
}

// The boost is strongest at once and fades from 2.5 back to 1 within a second, so the normal speed
// returns without a step. The particle reference is captured by itself and tested again when the
// tween completes.
void PlayerController::ActivateLightningBolt() {
    if (lightningBoltPS) lightningBoltPS->Play();
    LightningBoltSpeedMultiplier = kBoltMultiplier;
    engine::Tweens::To(this, &LightningBoltSpeedMultiplier, 1.0f, kBoltTime)
        .OnUpdate([] { GMgr::VibrateHelium(); })
        .OnComplete([ps = lightningBoltPS] {
            if (ps) ps->Stop();
        });
}

void PlayerController::OnSpikedPoleContact() {
    GMgr* gm = GMgr::Instance();
    // Contacts before the start or after the end of a run are ignored, so a run that is already
    // over is not failed again.
    if (gm == nullptr || !gm->Game_Running) return;
    gm->OnFail(kSpikedPoleFailDelay, FailCause::HAZARD);
    if (Animator) Animator->SetBool("FallingBackwards", true);
    // Only the model is knocked back, by 2 units from where it stands; the controller keeps its
    // place on the track.
    if (engine::Transform* model = AnimatedModel())
        engine::Tweens::Move(model, glm::vec3(0, 0, -kSpikedPoleKnockBack), kSpikedPoleKnockTime).SetRelative();
    VibrationMgr::Vibrate(VibrationType::MediumImpact);
}

// Both moves are relative: from a height of 3 the pad aims for 23, while z advances by
// ForwardSpeed, which is one second of running. The tweens tick with the frame when
// ABTestBigCached is set, as Update's own movement does, and with the physics step otherwise.
void PlayerController::OnJumpPadContact() {
    engine::Transform* self = transform();
    const engine::UpdateType update = Storage::ABTestBigCached ? engine::UpdateType::Normal : engine::UpdateType::Fixed;
    engine::Tweens::MoveY(self, kJumpPadRise, kJumpPadTime).SetRelative().SetUpdate(update);
    engine::Tweens::MoveZ(self, ForwardSpeed, kJumpPadTime).SetRelative().SetUpdate(update);
    VibrationMgr::Vibrate(VibrationType::MediumImpact);
}

void PlayerController::OnLevelLoaded() {
    // The upgrade is read only here, so a level bought later counts from the next load.
    IncrementalSpeedMultiplier = IncrementalSpeedFor(Storage::PassiveIncomeTotal.Value());
    if (finishAB52Trail) finishAB52Trail->GetObject()->SetActive(false);
    if (finishAB52PS) finishAB52PS->Stop(true);
    InputLocked = false;
    IsFlyingOnFinish = false;
    IsRunningOnFinish = false;
    FlyingEnabled = true;
    if (balloonLine) balloonLine->GetObject()->SetActive(true);
    if (finishJumpVirtualCamera) {
        finishJumpVirtualCamera->Follow = transform();
        finishJumpVirtualCamera->LookAt = transform();
    }
    SwitchCameraToMain();
    if (mainBalloon) {
        mainBalloon->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        mainBalloon->SetActive(true);
    }
    // Must come before ResetState, which resets the flags of the current Animator and kills the
    // tweens on its model.
    Animator = AnimatorDefault;
    if (Animator) Animator->GetObject()->SetActive(!Storage::ABTestWoman.Value());
    ResetState();
    // When the Animator sits on the controller itself, zeroing the position would move the whole
    // character, so that case is left out.
    if (engine::Transform* model = AnimatedModel(); model != nullptr && model != transform()) {
        model->SetRotation(glm::quat(1, 0, 0, 0));
        // The fall into a gap drops the model 15 units and a pole knocks it back;
        // left there, the next try would show only the balloon and its string.
        model->SetLocalPosition(glm::vec3(0.0f));
    }
    // With the flag off, the body is dynamic while the level waits; OnLevelBegin makes it
    // kinematic in either case.
    if (rb) rb->isKinematic = Storage::ABTestBigCached;
    IsDead = false;
    // A loaded level waits for its start, even when the one before was left without
    // its end (the developer keys' dialogs open over a running level).
    MovementEnabled = false;
}

void PlayerController::OnLevelBegin() {
    if (rb) rb->isKinematic = true;
    MovementEnabled = true;
    if (Animator) Animator->SetBool("Idle", false);
}

void PlayerController::OnLevelEnd() { StopMovement(); }

void PlayerController::OnLevelWin() {
    if (!Animator) return;
    Animator->SetBool("Grounded", true);
    Animator->SetBool("Dance", true);
}

void PlayerController::OnABTestBigChanged() {
    // Storage updates the cached flag before it raises the hook, so this reads the new value.
    if (rb) rb->isKinematic = Storage::ABTestBigCached;
}

namespace {
// The three switches below each give one camera priority 1 and the others 0, so a new choice also
// withdraws the old one. A camera that is not set is skipped.
void SetPriorities(engine::VirtualCamera* main, int mainPriority, engine::VirtualCamera* entrance, int entrancePriority,
                   engine::VirtualCamera* jump, int jumpPriority) {
    if (main != nullptr) main->Priority = mainPriority;
    if (entrance != nullptr) entrance->Priority = entrancePriority;
    if (jump != nullptr) jump->Priority = jumpPriority;
}
} // namespace

void PlayerController::SwitchCameraToMain() {
    SetPriorities(mainVirtualCamera.Get(), 1, finishEntranceVirtualCamera.Get(), 0, finishJumpVirtualCamera.Get(), 0);
}

void PlayerController::SwitchCameraToFinishEntrance() {
    SetPriorities(mainVirtualCamera.Get(), 0, finishEntranceVirtualCamera.Get(), 1, finishJumpVirtualCamera.Get(), 0);
}

void PlayerController::SwitchCameraToFinishJump() {
    SetPriorities(mainVirtualCamera.Get(), 0, finishEntranceVirtualCamera.Get(), 0, finishJumpVirtualCamera.Get(), 1);
}

} // namespace game
