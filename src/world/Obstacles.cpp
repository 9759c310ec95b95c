/*
 * Runs the road's hazards and moving parts: trigger callbacks work out who touched and pass the
 * outcome to the player, a rival or the game manager, while tweens and frame updates produce the
 * motion. Ground hazards feed one shared touch count in GroundObstacleMgr, which drives the
 * player's foot speed and the vibration pulse. Handlers for game-wide events are added in Awake or
 * Start and must be removed in OnDestroy, since the events outlive a scene object.
 */
#include "world/Obstacles.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"

namespace game {
namespace {

constexpr const char* kFeetSpeed = "feetSpeedMultiplier";
constexpr float kFeetSpeedOnHazard = 2.0f;
// The newer level set has denser hazards, so its pulses come less often.
constexpr float kNewLevelsDelayFactor = 1.5f;

engine::Animator* PlayerAnimator() {
    PlayerController* p = PlayerController::Instance();
    return p != nullptr ? p->Animator.Get() : nullptr;
}

void SetFeetSpeed(float value) {
    if (engine::Animator* a = PlayerAnimator()) a->SetFloat(kFeetSpeed, value);
}

// Null means the touching object is not the player; the trigger handlers branch on that, and
// RivalOn works the same way.
PlayerController* PlayerOn(const engine::Collider& c) { return c.GetObject()->GetComponent<PlayerController>(); }
EnemyController* RivalOn(const engine::Collider& c) { return c.GetObject()->GetComponent<EnemyController>(); }

// A missing manager counts as not running, so true also proves that GMgr::Instance() is not null.
// DeathZone relies on this when it calls OnFail.
bool GameRunning() {
    GMgr* g = GMgr::Instance();
    return g != nullptr && g->Game_Running;
}

} // namespace

// --- Ground hazards -----------------------------------------------------------------

void GroundObstacleMgr::Awake() {
    SceneSingleton<GroundObstacleMgr>::Awake();
    // A duplicate must leave before it subscribes, or it would react to level loads as well.
    if (IsDuplicate()) return;
    // Removing first keeps a single subscription even if this object had already been added.
    GMgr::OnLevelLoaded.Remove(this, &GroundObstacleMgr::OnLevelLoaded);
    GMgr::OnLevelLoaded.Add(this, &GroundObstacleMgr::OnLevelLoaded);
    // With the default Delay of 0.5 s this gives a pulse every 0.75 s.
    if (Storage::AB_34_NewLevels.Value()) Delay *= kNewLevelsDelayFactor;
}

void GroundObstacleMgr::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &GroundObstacleMgr::OnLevelLoaded); }

// Clears the count as well as the clock, so contacts from the previous level cannot keep the pulse
// or the fast feet going.
void GroundObstacleMgr::OnLevelLoaded() {
    TouchedObstacles = 0;
    timer = 0;
    SetFeetSpeed(1.0f);
}

void GroundObstacleMgr::Update() {
    if (TouchedObstacles <= 0 || !GameRunning()) return;
    timer += engine::Time::DeltaTime();
    if (timer > Delay) {
        // Subtracting keeps the overshoot: at Delay 0.5 a timer of 0.52 leaves 0.02, so the
        // average rhythm does not drift with the frame rate.
        timer -= Delay;
        RemoveBalloon();
    }
}

void GroundObstacleMgr::IncreaseTouchedObstacles() {
    SetFeetSpeed(kFeetSpeedOnHazard);
    ++TouchedObstacles;
}

void GroundObstacleMgr::DecreaseTouchedObstacles() {
    // Only the step from 1 to 0 restores the speed. Leaving one of two overlapping hazards goes
    // from 2 to 1 and the feet stay fast.
    const int before = TouchedObstacles--;
    if (before == 1) SetFeetSpeed(1.0f);
}

// Its one effect is a light vibration; it changes no count.
void GroundObstacleMgr::RemoveBalloon() { VibrationMgr::Vibrate(VibrationType::LightImpact); }

void GroundHazard::OnTriggerEnter(engine::Collider&) {
    if (GroundObstacleMgr* m = GroundObstacleMgr::Instance()) m->IncreaseTouchedObstacles();
}

void GroundHazard::OnTriggerExit(engine::Collider&) {
    if (GroundObstacleMgr* m = GroundObstacleMgr::Instance()) m->DecreaseTouchedObstacles();
}

void ObstacleSaw::Update() {
    if (rotationModel) rotationModel->Rotate(rotationSpeed * engine::Time::DeltaTime(), engine::Space::Self);
}

void ObstacleGround::Update() {
    if (FanObject) FanObject->Rotate({0.0f, kFanDegreesPerSecond * engine::Time::DeltaTime(), 0.0f}, engine::Space::Self);
}

void ObstacleGround::OnDestroy() {
    if (FanObject) engine::Tweens::Kill(FanObject.Get());
}

// --- Deadly obstacles -----------------------------------------------------------------

void SpikedPoleObstacle::Start() {
    // A pole with movement off stays where it was placed, but its trigger still reports contact.
    if (!MovementEnabled) return;
    // Replaces any value set beforehand. The pole jumps to x = -3, keeps its y and z, and reaches
    // x = 3 after 2 s; a full there-and-back cycle takes 4 s.
    movementWidth = 3.0f;
    engine::Transform* t = transform();
    glm::vec3 p = t->Position();
    p.x = -movementWidth;
    t->SetPosition(p);
    engine::Tweens::MoveX(t, movementWidth, kSweepSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// The sweep loops without end, so it has to be stopped before its transform goes away.
void SpikedPoleObstacle::OnDestroy() { engine::Tweens::Kill(transform()); }

void SpikedPoleObstacle::OnTriggerEnter(engine::Collider& other) {
    if (PlayerController* p = PlayerOn(other)) p->OnSpikedPoleContact();
}

void DeathObstacle::OnTriggerEnter(engine::Collider& other) {
    // Only killing a living player sets this flag. A rival's death leaves the obstacle armed, but
    // once the flag is set rivals pass unharmed too.
    if (activated_) return;
    if (PlayerController* p = PlayerOn(other)) {
        if (!p->IsDead) {
            activated_ = true;
            p->DieEndGame(FailCause::HAZARD);
        }
        return;
    }
    if (EnemyController* e = RivalOn(other)) e->Die();
}

void DeathZone::OnTriggerEnter(engine::Collider& other) {
    PlayerController* p = PlayerOn(other);
    // Rivals are ignored here, and a player who lands after the game has stopped running does not
    // fail the level again.
    if (p == nullptr || !GameRunning()) return;
    GMgr::Instance()->OnFail(kFailDelay, FailCause::GAP);
    StartRoutine(AudioManager::PlayAfterUnscaled(kFailSoundDelay, FxType::FAIL));
    engine::Animator* a = p->Animator.Get();
    // The failure and its sound are already under way, so a player without an animator merely
    // skips the visible fall.
    if (a == nullptr) return;
    a->SetBool("Falling", true);
    // Moves the animator's transform rather than the player's own, relative to its height now:
    // from y = 2 it ends at -13.
    engine::Tweens::MoveY(a->transform(), -kFallDepth, kFallSeconds).SetRelative().SetEase(engine::Ease::OutQuad);
}

void JumpPadObstacle::OnTriggerEnter(engine::Collider& other) {
    PlayerController* p = PlayerOn(other);
    if (p == nullptr) return;
    if (JumpPlatform)
        engine::Tweens::MoveY(JumpPlatform.Get(), 2.0f, 0.5f).SetRelative().SetEase(engine::Ease::OutBounce);
    // Relative like the platform's lift: a z scale of 100 grows to 195.
    if (Spring) engine::Tweens::ScaleZ(Spring.Get(), 95.0f, 0.5f).SetRelative().SetEase(engine::Ease::OutBounce);
    p->OnJumpPadContact();
}

// --- Moving parts -----------------------------------------------------------------------

void Doors::Start() { SwitchLeft(); }

void Doors::Update() {
    time += engine::Time::DeltaTime();
    // A long frame may owe more than one switch; each is made in turn.
    while (Interval > 0 && time >= Interval) {
        if (Left) SwitchRight();
        else SwitchLeft();
        // Keeps the remainder: with Interval 3, a time of 7 makes two switches and leaves 1. An
        // Interval of 0 would never reduce time, which is why the loop checks for it.
        time -= Interval;
    }
}

// Left records the side now open, and Update reads it to choose the other one next.
void Doors::SwitchLeft() {
    Left = true;
    Switch(LeftDoorLeft.Get(), LeftDoorRight.Get(), RightDoorLeft.Get(), RightDoorRight.Get(), LeftCollider.Get(),
           RightCollider.Get());
}

void Doors::SwitchRight() {
    Left = false;
    Switch(RightDoorLeft.Get(), RightDoorRight.Get(), LeftDoorLeft.Get(), LeftDoorRight.Get(), RightCollider.Get(),
           LeftCollider.Get());
}

void Doors::Switch(engine::Transform* openL, engine::Transform* openR, engine::Transform* closeL, engine::Transform* closeR,
                   engine::Collider* opening, engine::Collider* closing) {
    // Counts the opening move made by Start too, so it is 1 before the first interval has passed.
    ++switches_;
    using engine::Ease;
    using engine::Tweens;
    // The leaves of a pair face opposite ways, shut at 0 and 180 degrees, so -90 and 270 swing
    // each by a quarter turn.
    if (openL) Tweens::Rotate(openL, {0, -90, 0}, kOpenSeconds).SetEase(Ease::Linear);
    if (openR) Tweens::Rotate(openR, {0, 270, 0}, kOpenSeconds).SetEase(Ease::Linear);
    if (closeL) Tweens::Rotate(closeL, {0, 0, 0}, kCloseSeconds).SetEase(Ease::Linear);
    if (closeR) Tweens::Rotate(closeR, {0, 180, 0}, kCloseSeconds).SetEase(Ease::Linear);
    // Real time, as the leaves' colliders must follow the doors even while the game is paused.
    engine::Ref<engine::Collider> open(opening), close(closing);
    // The callback holds a Ref and tests it when it fires, because the collider may be gone by
    // then.
    Tweens::DelayedCall(kPassableAfter, [open] {
        if (open) open->SetEnabled(false);
    }).SetTarget(this);
    // The closing side blocks 0.8 s after the opening one clears, so for that stretch of a regular
    // switch both sides can be passed.
    Tweens::DelayedCall(kBlockingAfter, [close] {
        if (close) close->SetEnabled(true);
    }).SetTarget(this);
}

void MoveLinear::Start() {
    // Without the new level set the object stays where it was placed.
    if (!Storage::AB_34_NewLevels.Value()) return;
    using engine::Tweens;
    engine::Transform* t = transform();
    engine::Tweener<float> tw;
    switch (dir) {
    case Direction::Up: tw = Tweens::MoveY(t, movementHeight, duration); break;
    case Direction::Left: tw = Tweens::MoveX(t, -movementHeight, duration); break;
    case Direction::Right: tw = Tweens::MoveX(t, movementHeight, duration); break;
    case Direction::Forward: tw = Tweens::MoveZ(t, movementHeight, duration); break;
    case Direction::Backward: tw = Tweens::MoveZ(t, -movementHeight, duration); break;
    }
    // Relative, so movementHeight is a distance from the starting place on whichever axis was
    // chosen: Up by 3 from y = 1 runs between 1 and 4, each leg lasting duration seconds.
    tw.SetRelative().SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

void MoveLinear::OnDestroy() { engine::Tweens::Kill(transform()); }

// --- Fader ----------------------------------------------------------------------------------

void ObstacleHider::Start() {
    renderers.clear();
    propBlocks.clear();
    for (engine::Renderer* r : GetObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        renderers.emplace_back(r);
        engine::MaterialPropertyBlock block;
        // Starts from the block the renderer already has, so that writing the colour later does
        // not drop its other overrides. The two lists are filled in step and share an index.
        r->GetPropertyBlock(block);
        propBlocks.push_back(block);
    }
    // The first renderer's material sets the colour for the whole group; without one, defaultColor
    // keeps its present value.
    if (!renderers.empty())
        if (const engine::Material* m = renderers.front()->sharedMaterial()) defaultColor = m->GetColor();
    fadedColor = defaultColor;
    fadedColor.a = 0.0f;
    GMgr::OnLevelBegin.Remove(this, &ObstacleHider::OnLevelBegin);
    GMgr::OnLevelBegin.Add(this, &ObstacleHider::OnLevelBegin);
}

void ObstacleHider::OnDestroy() { GMgr::OnLevelBegin.Remove(this, &ObstacleHider::OnLevelBegin); }

void ObstacleHider::Update() {
    if (!GameRunning()) return;
    const engine::Camera* cam = engine::Camera::Main();
    if (cam == nullptr) return;
    // Compares z only: with the camera at z = 10, fading begins once the obstacle is below 16.
    if (!(transform()->Position().z < cam->transform()->Position().z + ActivationOffset)) return;
    timer += engine::Time::DeltaTime();
    // A timer of 0.15 s is halfway through the fade; the cap at 1 then holds the faded colour.
    Apply(glm::mix(defaultColor, fadedColor, std::min(timer / FadeDuration, 1.0f)));
}

void ObstacleHider::OnLevelBegin() { Apply(defaultColor); }

// Writes to each renderer's property block and leaves the shared material alone. A renderer that
// has since gone is skipped.
void ObstacleHider::Apply(const glm::vec4& color) {
    for (std::size_t i = 0; i < renderers.size() && i < propBlocks.size(); ++i) {
        propBlocks[i].SetColor("_BaseColor", color);
        if (renderers[i]) renderers[i]->SetPropertyBlock(propBlocks[i]);
    }
}

} // namespace game
