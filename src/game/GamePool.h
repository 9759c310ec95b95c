#pragma once
#include "game/ObjectPool.h"

namespace game {

// The pool of world effects (balloon pops, landing smoke).
class GamePool : public engine::Behaviour<GamePool, ObjectPool<GamePool>> {
public:
    static inline const std::string TARGET_DIR = "GamePoolPrefabs";
    // Where copies that stay active while idle wait, out of every camera's sight.
    static constexpr glm::vec3 kParkingPosition{10000.0f, 10000.0f, 0.0f};

    std::string TargetDir() const { return TARGET_DIR; }
    bool AcceptEntry(PoolEntry& entry, const PoolableObject* poolable) const;
    void AfterCreate(PoolObject& copy) const;
    void PutToRest(PoolObject& copy) const;
    void ActivateCopy(PoolObject& copy) const;
};

} // namespace game
