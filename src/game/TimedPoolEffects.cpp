/*
 * Counts each effect's time since it was spawned and hands its object back to the game pool once
 * that passes LifeTime.
 */
#include "game/TimedPoolEffects.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/GamePool.h"

namespace game {

void SmokeExplosionPool::OnSpawned() {
    PoolableObject::OnSpawned();
    timer = 0;
}

void SmokeExplosionPool::Update() {
    timer += engine::Time::DeltaTime();
    if (timer > LifeTime)
        if (GamePool* pool = GamePool::Instance()) pool->Despawn(GetObject());
}

void PopParticlePool::OnSpawned() { timer = 0; }

void PopParticlePool::Update() {
    timer += engine::Time::DeltaTime();
    if (timer <= LifeTime) return;
    if (transform()->Parent() != nullptr) transform()->SetParent(nullptr, true);
    // With no pool instance the object stays, and later updates try again.
    if (GamePool* pool = GamePool::Instance()) pool->Despawn(GetObject());
}

} // namespace game
