#pragma once
#include "game/ObjectPool.h"

namespace game {

// The pool of screen-space effects (plus-one texts, gem icons). Idle copies wait
// under the pool's own object; a copy handed out goes to the scene root.
class MenuPool : public engine::Behaviour<MenuPool, ObjectPool<MenuPool>> {
public:
    static inline const std::string TARGET_DIR = "MenuPoolPrefabs";

    std::string TargetDir() const { return TARGET_DIR; }
    bool AcceptEntry(PoolEntry& entry, const PoolableObject* poolable) const;
    void AfterCreate(PoolObject&) const {}
    void PutToRest(PoolObject& copy) const;
    void ActivateCopy(PoolObject& copy) const;
};

} // namespace game
