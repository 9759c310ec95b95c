#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Base of every component that exists once per scene (managers, pools...).
// The first live one becomes Instance; a second one destroys its whole scene
// object. Instance is not cleared when its object goes: a destroyed instance reads
// as absent, so the first one created in the next scene takes over.
//
// Derive as: class GMgr : public engine::Behaviour<GMgr, SceneSingleton<GMgr>>, and
// call SceneSingleton<T>::Awake() first from an Awake override, returning at once
// when IsDuplicate().
template <class T>
class SceneSingleton : public engine::BehaviourBase<SceneSingleton<T>> {
public:
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        T* current = instance_.Get();
        if (current != nullptr && current != static_cast<T*>(this)) {
            duplicate_ = true;
            engine::Destroy(this->GetObject());
            return;
        }
        instance_ = static_cast<T*>(this);
    }

    bool IsDuplicate() const { return duplicate_; }

private:
    static inline engine::Ref<T> instance_;
    bool duplicate_ = false;
};

} // namespace game
