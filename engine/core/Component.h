#pragma once
#include <memory>
#include <string>

#include "engine/core/Identity.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Object;
class Transform;
class Collider;
class World;

// A behaviour attached to a scene object. The world calls the lifecycle methods in
// the frame order of the engine: Awake and OnEnable when the component comes to
// life in an active object, Start before its first Update, then Update, LateUpdate
// and FixedUpdate; OnDisable and OnDestroy when it goes away.
//
// Subclasses derive from Behaviour<Self> (which supplies the copy used when an
// object is instantiated from a template) and keep their copy constructor
// member-wise, so that Ref fields into the copied hierarchy are remapped.
class Component : public Identity {
public:
    Component() = default;
    Component(const Component& other) : Identity(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Object* GetObject() const { return object_; }
    Object* gameObject() const { return object_; }
    Transform* transform() const;
    World* GetWorld() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed routines run on behalf of this component and end with it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Transforms and other engine-internal parts are not ticked.
    virtual bool WantsTicks() const { return true; }

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool registered_ = false;
};

template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine
