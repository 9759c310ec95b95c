#pragma once
#include "engine/core/Component.h"

namespace game {

// Base of every pooled template's behaviour. The pool tells a copy when it is handed
// out (OnSpawned, after it is active) and when it is taken back (OnDespawned, also
// once when the copy is made, while it is still active).
class PoolableObject : public engine::Behaviour<PoolableObject> {
public:
    int poolCount = 5;
    // Idle copies are deactivated; otherwise they stay active, parked out of sight
    // (honoured by the game pool only).
    bool poolDeactivation = true;

    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

} // namespace game
