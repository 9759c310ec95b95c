#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Identity.h"
#include "engine/core/Kind.h"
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
// object is instantiated from a template, and the class's kind) and keep their
// copy constructor member-wise, so that Ref fields into the copied hierarchy are
// remapped. A base that is only derived from (a collider, a graphic) derives from
// BehaviourBase<Self> instead, so that GetComponent<Base> can find its subclasses.
class Component : public Identity {
public:
    using KindSelf = Component;
    static KindId StaticKind() { return kComponentKind; }

    Component() = default;
    Component(const Component& other) : Identity(other), kind_(other.kind_), enabled_(other.enabled_) {}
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
    // The component's class, fixed once it is attached to an object.
    KindId Kind() const { return kind_; }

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
    // The kind of the most derived class; read once, when the component is attached.
    virtual KindId ClassKind() const { return kComponentKind; }

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    KindId kind_ = kComponentKind;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool registered_ = false;
};

// Gives Self its own kind, a child of Base's. For abstract bases that queries name
// (GetComponent<Collider>, world.Enabled<Renderer>()).
template <class Self, class Base = Component>
class BehaviourBase : public Base {
public:
    using Base::Base;
    using KindSelf = Self;
    static KindId StaticKind() {
        static const KindId kind = RegisterKind(Base::StaticKind());
        return kind;
    }
    KindId ClassKind() const override { return StaticKind(); }
};

template <class Derived, class Base = Component>
class Behaviour : public BehaviourBase<Derived, Base> {
public:
    using BehaviourBase<Derived, Base>::BehaviourBase;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

namespace detail {
// Component classes are looked up by kind; anything else (an interface a component
// also implements) falls back to a cast.
template <class T>
constexpr bool kIsComponentClass = std::is_base_of_v<Component, T>;
template <class T>
constexpr bool HasOwnKind() {
    if constexpr (kIsComponentClass<T>) return std::is_same_v<typename T::KindSelf, std::remove_cv_t<T>>;
    else return false;
}
template <class T>
constexpr void CheckQueryable() {
    static_assert(!kIsComponentClass<T> || HasOwnKind<T>(),
                  "this component class has no kind of its own: derive it from "
                  "engine::Behaviour<Self, Base> or, for an abstract base, engine::BehaviourBase<Self, Base>");
}
} // namespace detail

// The component as a T, or nullptr: the kind check behind every component query.
template <class T>
T* ComponentCast(Component* c) {
    detail::CheckQueryable<T>();
    if (c == nullptr) return nullptr;
    if constexpr (detail::kIsComponentClass<T>) return KindIsA(c->Kind(), T::StaticKind()) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentCast(const Component* c) {
    detail::CheckQueryable<T>();
    if (c == nullptr) return nullptr;
    if constexpr (detail::kIsComponentClass<T>)
        return KindIsA(c->Kind(), T::StaticKind()) ? static_cast<const T*>(c) : nullptr;
    else return dynamic_cast<const T*>(c);
}

} // namespace engine
