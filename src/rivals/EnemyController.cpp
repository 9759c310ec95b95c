/*
 * Drives a rival racer along the level's spline. Once a tick Update turns the TOUCH flags and the
 * balloon fill into a rise, a sink or a run on the ground, then advances the spline follower;
 * height is the local y of the racer's own transform. The ground checker's hooks restart the sink
 * ramp and mark landings, while wall hits stun the racer or pop its balloon. Level hooks carry the
 * cycle: loading resets state, beginning enables movement and ending stops it.
 */
#include "rivals/EnemyController.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/GMgr.h"
#include "game/GamePool.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "services/VibrationMgr.h"

namespace game {
namespace {

// Seconds for the sink speed to climb from 0 to flySpeedDown.
constexpr float kSinkRampTime = 0.4f;
constexpr float kWallKillFill = 0.1f;
// Negative, so a stunned rival slides backwards along the spline until the tween carries its speed
// through zero.
constexpr float kStunSpeed = -20.0f;
constexpr float kStunRecoverSpeed = 5.0f;
constexpr float kStunTime = 1.0f;
// A rival's bolt is a touch weaker than the player's, so the player's stays the
// pickup worth having.
constexpr float kBoltMultiplier = 2.3f;
constexpr float kBoltTime = 1.0f;
// The player counts as boosted from here on, and no rival is pulled up meanwhile.
constexpr float kBoostedMultiplier = 1.1f;

} // namespace

// The slope changes after 3 upgrades, and the second formula still multiplies the whole of v: 3
// gives 1.06, 4 gives 1.092, and each further one adds 0.008, so 10 gives 1.14.
float EnemyController::IncrementalSpeedFor(int v) {
    const float f = static_cast<float>(v);
    return v <= 3 ? 1.0f + 0.02f * f : 1.06f + 0.008f * f;
}

// Each hook is removed before it is added, so a repeated Awake can't leave a handler subscribed
// twice.
void EnemyController::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    // Remembers which checker was subscribed to, so OnDestroy unhooks from that one even if
    // enemyGroundChecker has been pointed elsewhere since.
    listenedGround_ = enemyGroundChecker;
    if (EnemyGroundChecker* g = listenedGround_.Get()) {
        g->OnGrounded.Remove(this, &EnemyController::OnGrounded);
        g->OnGrounded.Add(this, &EnemyController::OnGrounded);
        g->OnLeavingGround.Remove(this, &EnemyController::OnLeavingGround);
        g->OnLeavingGround.Add(this, &EnemyController::OnLeavingGround);
    }
    GMgr::OnLevelLoaded.Remove(this, &EnemyController::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &EnemyController::OnLevelLoaded);
    GMgr::OnLevelBegin.Remove(this, &EnemyController::OnLevelBegin);
    GMgr::OnLevelBegin.Add(this, &EnemyController::OnLevelBegin);
    GMgr::OnLevelEnd.Remove(this, &EnemyController::OnLevelEnd);
    GMgr::OnLevelEnd.Add(this, &EnemyController::OnLevelEnd);
    GMgr::OnLevelWin.Remove(this, &EnemyController::OnLevelWin);
    GMgr::OnLevelWin.Add(this, &EnemyController::OnLevelWin);
    Storage::OnABTestBigChanged.Remove(this, &EnemyController::OnABTestBigChanged);
    Storage::OnABTestBigChanged.Add(this, &EnemyController::OnABTestBigChanged);
    transform()->SetLocalScale(glm::vec3(1.0f));
}

void EnemyController::OnDestroy() {
    if (EnemyGroundChecker* g = listenedGround_.Get()) {
        g->OnGrounded.Remove(this, &EnemyController::OnGrounded);
        g->OnLeavingGround.Remove(this, &EnemyController::OnLeavingGround);
    }
}

// Without a checker the answer is false, so such a rival counts as airborne and sinks.
bool EnemyController::Grounded() const { return enemyGroundChecker && enemyGroundChecker->IsGrounded; }
float EnemyController::HeightOverTrack() const { return transform()->LocalPosition().y; }
float EnemyController::Distance() const { return splineController ? splineController->absolutePosition : 0.0f; }
float EnemyController::Fill() const { return enemyPumpController ? enemyPumpController->Amount() : 0.0f; }

void EnemyController::PlayBalloonEffects(bool play) {
    for (engine::ParticleSystem* ps : {balloonPS1.Get(), balloonPS2.Get()}) {
        if (ps == nullptr) continue;
        if (play) ps->Play();
        else ps->Stop();
    }
}

void EnemyController::Update() {
    if (balloonLine && lineBottomPoint && lineTopPoint) {
        balloonLine->SetPosition(0, lineBottomPoint->transform()->Position());
        balloonLine->SetPosition(1, lineTopPoint->transform()->Position());
    }
    // The balloon line is placed before this return, so it keeps following a racer that isn't
    // being moved.
    if (!Storage::ABTestBigCached || IsFlyingOnFinish || !MovementEnabled) return;

    const bool grounded = Grounded();
    if (Animator) Animator->SetBool("Crouch", !grounded);

    EnemyPumpController* pump = enemyPumpController.Get();
    const float amount = pump != nullptr ? pump->Amount() : 0.0f;
    if (FlyingEnabled) {
        // Letting go restarts the ramp before the height is changed below, so the sink begins from
        // speed 0 in this same tick.
        if (TOUCH_UP) {
            OnLeavingGround();
            PlayBalloonEffects(false);
        }
        if (TOUCH_DOWN && amount > 0) PlayBalloonEffects(true);
    }

    const float dt = engine::Time::DeltaTime();
    engine::Transform* self = transform();
    float speed = ForwardSpeed;
    // A positive amount also proves that pump isn't null, since a missing pump reads as 0; the
    // spending below relies on that.
    if (TOUCH_DRAGGING && FlyingEnabled && amount > 0) {
        glm::vec3 local = self->LocalPosition();
        local.y += dt * flySpeedUp;
        self->SetLocalPosition(local);
        // Rising costs no fill during the run-up finish. Otherwise the cost is clamped, so a long
        // frame can't push the fill below zero.
        if (!IsRunningOnFinish) pump->SetAmount(std::max(0.0f, amount - PlayerController::SpendRate(amount) * dt));
        speed = ForwardSpeedInAir;
    } else if (!grounded) {
        // A hold with an empty balloon lands here too, and sinks at whatever speed the latest ramp
        // has reached.
        glm::vec3 local = self->LocalPosition();
        local.y -= dt * _flySpeedDownActual;
        self->SetLocalPosition(local);
    }
    // Overrides only the forward speed; a stunned rival still rises or sinks. The multipliers
    // below apply as well, so -20 under a fresh 2.3 bolt becomes -46 before the upgrade factor.
    if (IsStunned) speed = ForwardSpeedInStun;

    // Runs before the advance, so this tick's step is added on top of a catch-up jump. For
    // example, speed 10 over 0.02 s with bolt 2.3 and upgrade 1.06 moves 0.4876.
    CatchUpWithPlayer();
    if (splineController)
        splineController->SetAbsolutePosition(splineController->absolutePosition +
                                              speed * dt * LightningBoltSpeedMultiplier * IncrementalSpeedMultiplier);
}

// Limits how far a rival can trail the player. It only ever moves the rival forward, to exactly
// kCatchUpGap behind, and does nothing when the gap is smaller or the rival leads.
void EnemyController::CatchUpWithPlayer() {
    const PlayerController* player = PlayerController::Instance();
    if (player == nullptr || !player->splineController || !splineController) return;
    if (engine::Time::GameTime() <= nextTeleportToPlayerCheckTime) return;
    // A boosted player is allowed its lead; the check waits for the boost to end.
    if (player->LightningBoltSpeedMultiplier >= kBoostedMultiplier) return;
    // Set only after the boost test, so a check held back by a boost runs on the first tick after
    // it ends instead of waiting another interval.
    nextTeleportToPlayerCheckTime = engine::Time::GameTime() + kCatchUpInterval;
    const float playerDistance = player->splineController->absolutePosition;
    if (playerDistance - splineController->absolutePosition > kCatchUpGap)
        splineController->SetAbsolutePosition(playerDistance - kCatchUpGap);
}

// When both anchors are set, these positions replace the ones Update gave the same two line
// points.
void EnemyController::LateUpdate() {
    if (balloonLine && balloonLineStartPos && balloonLineEndPos) {
        balloonLine->SetPosition(0, balloonLineStartPos->Position());
        balloonLine->SetPosition(1, balloonLineEndPos->Position());
    }
}

// Reached from the ground checker and from a release in Update. The old tween is killed first, or
// it would go on writing the same field against the new ramp.
void EnemyController::OnLeavingGround() {
    flySpeedDownTweener.Kill();
    _flySpeedDownActual = 0;
    flySpeedDownTweener = engine::Tweens::To(this, &_flySpeedDownActual, flySpeedDown, kSinkRampTime);
}

void EnemyController::OnGrounded() {
    // A landing outside play, such as the end of a death drop, gives no smoke or vibration.
    if (!MovementEnabled) return;
    if (Animator && !Animator->GetBool("Grounded")) {
        if (GamePool* pool = GamePool::Instance())
            pool->Spawn("SmokeExplosionPool", transform()->Position(), glm::vec3(0.0f));
        VibrationMgr::Vibrate(VibrationType::MediumImpact);
    }
    if (Animator) {
        Animator->SetBool("Grounded", true);
        Animator->SetLayerWeight(1, 0);
    }
}

void EnemyController::OnFrontGroundCollision() {
    if (IsDead) return;
    // A fill of exactly 0.1 survives with a stun, 0.09 dies, and a rival without a pump counts as
    // empty.
    if (Fill() < kWallKillFill) {
        DieEndGame();
        return;
    }
    IsStunned = true;
    ForwardSpeedInStun = kStunSpeed;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Insert(0, engine::Tweens::To(this, &ForwardSpeedInStun, kStunRecoverSpeed, kStunTime));
    // Holds a Ref and tests it, because the rival may be gone when the stun runs out.
    s.InsertCallback(kStunTime, [self = engine::Ref<EnemyController>(this)] {
        if (self) self->IsStunned = false;
    });
    s.SetTarget(this);
}

// IsDead makes later wall hits return at once, and clearing MovementEnabled stops Update from
// changing the height while DropToGround moves the same transform.
void EnemyController::DieEndGame() {
    IsDead = true;
    MovementEnabled = false;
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
    PlayerController::DropToGround(transform());
}

// Unlike DieEndGame, this keeps the balloon, leaves IsDead alone and starts no drop.
void EnemyController::Die() {
    MovementEnabled = false;
    SetIdle();
    if (Animator) {
        Animator->SetBool("Crouch", false);
        Animator->SetBool("SadIdle", true);
    }
}

void EnemyController::StopMovement() {
    MovementEnabled = false;
    if (rb) {
        rb->velocity = glm::vec3(0.0f);
        rb->angularVelocity = glm::vec3(0.0f);
        rb->isKinematic = true;
    }
}

void EnemyController::ResetState() {
    ++resetCount_;
    if (Animator) {
        // Tweens are killed only on a separate model; when the animator sits on the racer itself,
        // its transform's tweens are left to the caller.
        if (Animator->transform() != transform()) engine::Tweens::Kill(Animator->transform());
        Animator->SetBool("Grounded", true);
        Animator->SetBool("Idle", true);
        Animator->SetBool("Dance", false);
        Animator->SetBool("FallingBackwards", false);
        Animator->SetBool("SadIdle", false);
        Animator->SetBool("Falling", false);
        // Set last in the air (the tick stops with the level): a racer at the start
        // line stands up.
        Animator->SetBool("Crouch", false);
        Animator->SetLayerWeight(1, 0);
    }
}

void EnemyController::SetIdle() {
    if (!Animator) return;
    Animator->SetBool("Grounded", true);
    Animator->SetBool("Idle", true);
    Animator->SetLayerWeight(1, 0);
}

void EnemyController::StopFlying() {
    FlyingEnabled = false;
    PlayBalloonEffects(false);
}

void EnemyController::ActivateLightningBolt() {
    if (lightningBoltPS) lightningBoltPS->Play();
    LightningBoltSpeedMultiplier = kBoltMultiplier;
    // The multiplier eases from 2.3 back to 1 within a second, and the particles stop when it
    // arrives. The callback holds the particle system, not the rival.
    engine::Tweens::To(this, &LightningBoltSpeedMultiplier, 1.0f, kBoltTime).OnComplete([ps = lightningBoltPS] {
        if (ps) ps->Stop();
    });
}

void EnemyController::OnLevelLoaded() {
    // The factor comes from the stored passive-income total, so rivals get faster as that total
    // grows.
    IncrementalSpeedMultiplier = IncrementalSpeedFor(Storage::PassiveIncomeTotal.Value());
    // A death drop or a jump still under way belongs to the last level.
    engine::Tweens::Kill(transform());
    if (finishAB52Trail) finishAB52Trail->GetObject()->SetActive(false);
    if (finishAB52PS) finishAB52PS->Stop(true);
    InputLocked = false;
    IsFlyingOnFinish = false;
    IsRunningOnFinish = false;
    FlyingEnabled = true;
    // Brings back the line and balloon that DieEndGame hides.
    if (balloonLine) balloonLine->GetObject()->SetActive(true);
    if (mainBalloon) {
        mainBalloon->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        mainBalloon->SetActive(true);
    }
    // Must come before ResetState, which works on whichever animator is current.
    Animator = AnimatorDefault;
    ResetState();
    if (Animator && Animator->transform() != transform()) Animator->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    if (rb) rb->isKinematic = Storage::ABTestBigCached;
    IsDead = false;
    // The level before may have been left without its end (a developer key's dialog),
    // with a press still held: the triggers that would let go went with that level.
    MovementEnabled = false;
    TOUCH_DOWN = false;
    TOUCH_UP = false;
    TOUCH_DRAGGING = false;
}

void EnemyController::OnLevelBegin() {
    // Kinematic from here on whatever the stored flag says, unlike at loading, as Update sets the
    // position directly.
    if (rb) rb->isKinematic = true;
    MovementEnabled = true;
    if (Animator) Animator->SetBool("Idle", false);
}

void EnemyController::OnLevelEnd() { StopMovement(); }

void EnemyController::OnLevelWin() {
    if (!Animator) return;
    Animator->SetBool("Grounded", true);
    Animator->SetBool("Dance", true);
}

void EnemyController::OnABTestBigChanged() {
    if (rb) rb->isKinematic = Storage::ABTestBigCached;
}

} // namespace game
