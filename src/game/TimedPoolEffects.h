#pragma once
#include "game/PoolableObject.h"

namespace game {

// The landing puff: gives itself back to the game pool after LifeTime.
class SmokeExplosionPool : public engine::Behaviour<SmokeExplosionPool, PoolableObject> {
public:
    float LifeTime = 1.0f;
    float timer = 0;
    void OnSpawned() override;
    void Update() override;
};

// The balloon pop: leaves whatever it was attached to, then goes back to the pool.
class PopParticlePool : public engine::Behaviour<PopParticlePool, PoolableObject> {
public:
    float LifeTime = 1.0f;
    float timer = 0;
    void OnSpawned() override;
    void Update() override;
};

} // namespace game
