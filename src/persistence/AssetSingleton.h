#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Base of a data asset that exists once. Instance finds the first loaded asset of
// its type and caches it until that asset goes away.
template <class T>
class AssetSingleton : public engine::Asset {
public:
    static T* Instance() {
        if (!cache_) {
            engine::World* world = engine::World::Current();
            if (world == nullptr) return nullptr;
            const std::vector<T*> found = world->FindAssets<T>();
            cache_ = found.empty() ? nullptr : found.front();
        }
        return cache_.Get();
    }

private:
    static inline engine::Ref<T> cache_;
};

} // namespace game
