#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/tween/Tween.h"

namespace game {

class PlayerController;
class EnemyController;

// A floating balloon: about one balloon of fill for whoever runs into it.
class Helium : public engine::Behaviour<Helium> {
public:
    // What one pickup adds: a random r in [kGainMin, kGainMax], / 12 × 0.8.
    static constexpr float kGainMin = 1.4f;
    static constexpr float kGainMax = 1.8f;
    static constexpr float kMaxAmount = 10.0f;
    static constexpr float kFlyInSeconds = 0.2f;

    // The fill after one pickup at `amount` with the draw r.
    static float Gain(float amount, float r);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }

private:
    void FlyIn(engine::Transform* racer);
    engine::Tween bob_;
};

// A gem on the track. The player's GemHarvester takes it; a rival's removes it.
class GemCollectible : public engine::Behaviour<GemCollectible> {
public:
    bool AlreadyCollected() const { return collected_; }
    void SetAlreadyCollected(bool value) { collected_ = value; }
    engine::Ref<engine::ParticleSystem> ps1;
    engine::Ref<engine::ParticleSystem> ps2;
    engine::Ref<engine::Object> model;
    engine::Ref<engine::Collider> collider;

    void Awake() override;
    bool WantsTicks() const override { return false; }

private:
    bool collected_ = false;
};

class GemHarvester : public engine::Behaviour<GemHarvester> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }
};

class EnemyGemHarvester : public engine::Behaviour<EnemyGemHarvester> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }
};

// At most one per level. Shown on the in-level panel at once, saved only when the
// level is won.
class KeyCollectible : public engine::Behaviour<KeyCollectible> {
public:
    bool AlreadyCollected() const { return collected_; }
    void SetAlreadyCollected(bool value) { collected_ = value; }
    engine::Ref<engine::ParticleSystem> ps;
    engine::Ref<engine::Object> model;
    engine::Ref<engine::Collider> collider;

    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsTicks() const override { return false; }

private:
    bool collected_ = false;
};

// A short speed boost, spinning above the road.
class LightningBolt : public engine::Behaviour<LightningBolt> {
public:
    static constexpr float kSpinDegreesPerSecond = -180.0f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

// Level templates carry it; nothing reads it.
class Vacuum : public engine::Behaviour<Vacuum> {
public:
    engine::Ref<engine::Transform> Waypoint;
    bool WantsTicks() const override { return false; }
};

} // namespace game
