#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "persistence/SceneSingleton.h"

namespace game {

// Counts the racers standing on saws, lava and fan grounds. While any is touched the
// character's feet run faster and a light pulse beats every Delay seconds. The pulse
// clock keeps its phase between hazards of one level, so a quick hop from one hazard
// to the next does not restart the rhythm.
class GroundObstacleMgr : public engine::Behaviour<GroundObstacleMgr, SceneSingleton<GroundObstacleMgr>> {
public:
    float Delay = 0.5f;
    int TouchedObstacles = 0;
    float timer = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void IncreaseTouchedObstacles();
    void DecreaseTouchedObstacles();
    static void RemoveBalloon();

private:
    void OnLevelLoaded();
};

// What the three ground hazards share: any collider entering or leaving counts,
// rivals included.
class GroundHazard : public engine::BehaviourBase<GroundHazard> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class ObstacleSaw : public engine::Behaviour<ObstacleSaw, GroundHazard> {
public:
    engine::Ref<engine::Transform> rotationModel;
    glm::vec3 rotationSpeed{0.0f}; // degrees per second about the model's own axes

    void Update() override;
};

class ObstacleLava : public engine::Behaviour<ObstacleLava, GroundHazard> {
public:
    bool WantsTicks() const override { return false; }
};

class ObstacleGround : public engine::Behaviour<ObstacleGround, GroundHazard> {
public:
    engine::Ref<engine::Transform> FanObject; // may be absent
    static constexpr float kFanDegreesPerSecond = 360.0f;

    void Update() override;
    void OnDestroy() override;
};

// Sweeps across the road from one side to the other. The hit itself is the
// character's business: the pole only tells it.
class SpikedPoleObstacle : public engine::Behaviour<SpikedPoleObstacle> {
public:
    bool MovementEnabled = true;
    float movementWidth = 0;
    static constexpr float kSweepSeconds = 2.0f;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

// Pops the first balloon that touches it, then stays harmless.
class DeathObstacle : public engine::Behaviour<DeathObstacle> {
public:
    bool Activated() const { return activated_; }
    void SetActivated(bool value) { activated_ = value; }

    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }

private:
    bool activated_ = false;
};

// The pit under a gap: the player falls through it and the level is lost.
class DeathZone : public engine::Behaviour<DeathZone> {
public:
    static constexpr float kFailDelay = 1.0f;
    static constexpr float kFailSoundDelay = 0.5f; // unscaled seconds
    static constexpr float kFallDepth = 15.0f;
    static constexpr float kFallSeconds = 1.25f;

    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }
};

// The platform bounces up and its spring stretches; the launch is the character's.
class JumpPadObstacle : public engine::Behaviour<JumpPadObstacle> {
public:
    engine::Ref<engine::Transform> JumpPlatform;
    engine::Ref<engine::Transform> Spring;

    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }
};

// Two pairs of leaves: while one pair stands open the other is shut, and they trade
// every Interval seconds, whatever the game is doing.
class Doors : public engine::Behaviour<Doors> {
public:
    engine::Ref<engine::Collider> LeftCollider;
    engine::Ref<engine::Collider> RightCollider;
    engine::Ref<engine::Transform> LeftDoorLeft;
    engine::Ref<engine::Transform> LeftDoorRight;
    engine::Ref<engine::Transform> RightDoorLeft;
    engine::Ref<engine::Transform> RightDoorRight;
    float Interval = 3.0f;
    float time = 0;
    bool Left = false;

    static constexpr float kOpenSeconds = 1.0f;
    static constexpr float kCloseSeconds = 1.5f;
    // The open side lets racers through a little after it starts opening; the closing
    // side blocks only once it is nearly shut.
    static constexpr float kPassableAfter = 0.5f;
    static constexpr float kBlockingAfter = 1.3f;

    void Start() override;
    void Update() override;
    int Switches() const { return switches_; }

private:
    void SwitchLeft();
    void SwitchRight();
    void Switch(engine::Transform* openL, engine::Transform* openR, engine::Transform* closeL, engine::Transform* closeR,
                engine::Collider* opening, engine::Collider* closing);
    int switches_ = 0;
};

class MoveLinear : public engine::Behaviour<MoveLinear> {
public:
    enum class Direction { Up = 0, Left = 1, Right = 2, Forward = 3, Backward = 4 };
    Direction dir = Direction::Up;
    float movementHeight = 3.0f;
    float duration = 3.0f;

    void Start() override;
    void OnDestroy() override;
};

// Fades an obstacle out as the camera comes close, so it never hides the racer.
class ObstacleHider : public engine::Behaviour<ObstacleHider> {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::MaterialPropertyBlock> propBlocks;
    float timer = 0;
    glm::vec4 defaultColor{1.0f};
    glm::vec4 fadedColor{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float ActivationOffset = 6.0f;
    static constexpr float FadeDuration = 0.3f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelBegin();
    void Apply(const glm::vec4& color);
};

} // namespace game
