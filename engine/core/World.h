#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/KindList.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SlotList.h"
#include "engine/routine/Scheduler.h"

namespace engine {

// A module that takes part in the frame (physics, tweens, rendering, input...).
// Systems are created on first use with World::GetSystem<T>() and run, within each
// phase, in ascending Order().
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }
    virtual void FixedStep() {}
    virtual void SampleInput() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}

    // The world that runs this system (set as it is added, after construction).
    World& GetWorld() const { return *world_; }

private:
    friend class World;
    World* world_ = nullptr;
};

namespace detail {
int NextSystemId();
// A small integer per system class, so finding a system is an index, not a hash.
template <class T>
int SystemId() {
    static const int id = NextSystemId();
    return id;
}
} // namespace detail

// A data asset that scenes share (the configuration, materials...). Found by type.
class Asset : public Identity {
public:
    ~Asset() override = default;
};

// Owns every scene object and runs the frame:
//   1. instantiation runs Awake and OnEnable at once; Start runs before the first Update
//   2. physics steps (FixedUpdate, physics-step routines and systems, triggers)
//   3. input is sampled
//   4. Update of every active component in creation order, then routines and systems
//   5. LateUpdate
//   6. render
//   7. end-of-frame routines
//   8. destructions take effect; a scene whose activation is allowed becomes active
//
// Any callback may destroy, instantiate, activate, deactivate or load a scene. Every
// loop over components, per-kind lists, hooks and routines follows the one list
// rule of engine/core/SlotList.h, so for the rest of the frame:
//   - Destroy(x) and LoadScene take effect at step 8; until then x is still called
//     (physics tells it nothing more: see PhysicsWorld).
//   - DestroyImmediate(x), LoadSceneNow and SetActive(false) take effect at once:
//     x hears OnDisable (and OnDestroy) there and then, the rest of every walk skips
//     it and every Ref to it reads empty. Inside the world's own walks (Awake and
//     OnEnable, Start, FixedUpdate, Update, LateUpdate, routines, destruction
//     callbacks) its memory is freed when that walk is over, so the code that
//     destroyed it (even x itself) may go on safely; elsewhere (systems such as
//     the widget events, which notice their own destruction) it is freed at once.
//   - What is instantiated or enabled during a walk is first visited by a later
//     walk, and ticked only after its Start (the next Start walk: before this
//     frame's Update when made during the physics steps, else next frame).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in: the last one created that still exists.
    static World* Current();
    static World& Get();

    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // A template lives outside every scene: it is never ticked nor woken, only copied.
    Object* CreateTemplate(std::string name);

    // A deep copy of the original's hierarchy with its components' current values.
    // References into the copied hierarchy point at the copies; others are kept.
    // The copy keeps the original's local placement under the new parent.
    Object* Instantiate(const Object& original, Transform* parent = nullptr);
    Object* Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

    // Takes effect at the end of the frame.
    void Destroy(Object* object);
    void Destroy(Component* component);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);

    // Root objects of the loaded scenes (persistent first), in sibling order.
    std::vector<Object*> RootObjects() const;
    const std::vector<Transform*>& Roots() const { return roots_; }
    std::vector<Transform*>& MutableRoots() { return roots_; }
    // "Root/Child/Leaf" among loaded objects, active or not.
    Object* Find(std::string_view path) const;
    // Hierarchy order (persistent objects first, then the active scene). Through a
    // const world, components come back const.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Transform* root : roots_) root->GetObject()->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    std::vector<const T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<const T*> out;
        for (const Transform* root : roots_)
            static_cast<const Object*>(root->GetObject())->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        for (Transform* root : roots_)
            if (T* t = root->GetObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    const T* FindObjectOfType(bool includeInactive = false) const {
        for (const Transform* root : roots_)
            if (const T* t = static_cast<const Object*>(root->GetObject())->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    std::size_t ObjectCount() const { return objects_.size(); }

    // The enabled components that are a T (active in the hierarchy and enabled,
    // templates never), in creation order, without looking at any other object:
    //     for (MeshRenderer* r : world.Enabled<MeshRenderer>()) ...
    // The walk follows the list rule of engine/core/SlotList.h: the loop body may
    // enable, disable, destroy or instantiate; a component disabled or destroyed
    // during the walk is not visited after that, one enabled during it is first seen
    // by the next walk. The list for T is built on first use and kept from then on.
    template <class T>
    EnabledRange<T> Enabled() {
        detail::CheckQueryable<T>();
        static_assert(detail::kIsComponentClass<T>, "Enabled<T> lists component classes");
        return EnabledRange<T>(ListOf(T::StaticKind()));
    }
    template <class T, class Fn>
    void ForEachEnabled(Fn&& fn) {
        for (T* c : Enabled<T>()) fn(*c);
    }
    template <class T>
    std::size_t EnabledCount() {
        detail::CheckQueryable<T>();
        return ListOf(T::StaticKind()).Count();
    }

    // Data assets.
    template <class T>
    T* AddAsset(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        assets_.push_back(std::move(asset));
        return raw;
    }
    template <class T>
    std::vector<T*> FindAssets() const {
        std::vector<T*> out;
        for (const auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    void RemoveAsset(const Asset* asset);

    // Templates by name, built on first use (see engine/assets).
    std::unordered_map<std::string, Object*>& TemplateCache() { return templateCache_; }

    template <class T>
    T& GetSystem() {
        const auto id = static_cast<std::size_t>(detail::SystemId<T>());
        if (id < systemIndex_.size() && systemIndex_[id] != nullptr) return static_cast<T&>(*systemIndex_[id]);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(std::move(sys), id);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        const auto id = static_cast<std::size_t>(detail::SystemId<T>());
        return id < systemIndex_.size() ? static_cast<T*>(systemIndex_[id]) : nullptr;
    }

    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }

    // One frame of realDelta seconds.
    void Step(float realDelta);

    // Used by Object and Component.
    void Register(Component* c);
    void Wake(Object* root);
    void DisableTree(Object* root);
    void OnReparented(Object* object);

private:
    friend class SceneManager;
    friend class Component;
    void AddSystem(std::unique_ptr<WorldSystem> sys, std::size_t id);
    KindList& ListOf(KindId kind);
    // Every change of a component's enabled-and-active state goes through these two,
    // so the per-kind lists always match the OnEnable / OnDisable the component heard.
    void CallOnEnable(Component* c);
    void CallOnDisable(Component* c);
    void NoteEnabled(Component* c, bool enabled);
    // Held while world callbacks run; the outermost one frees what died meanwhile.
    struct Busy {
        World& world;
        explicit Busy(World& w) : world(w) { ++world.busy_; }
        ~Busy() {
            if (--world.busy_ == 0) world.FreeDead();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
    void FreeDead();
    static std::vector<std::pair<Object*, Handle>> ChildrenOf(const Object* o);
    void TickAll(void (Component::*phase)());
    void RunFrame(float dt);
    void RunRoutines(void (RoutineScheduler::*pass)());
    void RunStarts();
    void FlushDestroyed();
    void DestroyNow(Object* object);
    void UnloadScene(int scene);
    Object* InstantiateImpl(const Object& original, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation);
    Object* CloneTree(const Object& src, Transform* parent, std::unordered_map<const Identity*, Identity*>& map,
                      std::vector<Component*>& made);

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Transform*> roots_;
    SlotList<Component*> ticking_;
    // Set whenever a component may have become due for Start (it was registered or
    // heard OnEnable): the start pass walks the ticking list only then, not twice
    // every frame.
    bool startsDue_ = false;
    // Destroyed while something was running: retired (every Ref reads empty) but
    // freed only when no world callback is on the stack any more.
    std::vector<std::unique_ptr<Object>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    int busy_ = 0;
    std::vector<Object*> pendingObjects_;
    std::vector<Handle> pendingComponents_;
    std::vector<std::unique_ptr<Asset>> assets_;
    std::unordered_map<std::string, Object*> templateCache_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemIndex_; // by detail::SystemId
    std::vector<std::unique_ptr<KindList>> kindLists_; // by KindId; null until first asked for
    SceneManager scenes_;
    RoutineScheduler routines_;
    World* previous_ = nullptr;
    double fixedAccumulator_ = 0;
    int constructing_ = 0;
    bool tearingDown_ = false;
};

// Shorthands for the current world.
inline Object* Instantiate(const Object& original, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, parent);
}
inline void Destroy(Object* object) {
    if (object != nullptr) World::Get().Destroy(object);
}
inline void Destroy(Component* component) {
    if (component != nullptr) World::Get().Destroy(component);
}
inline void DontDestroyOnLoad(Object* object) { World::Get().DontDestroyOnLoad(object); }

} // namespace engine
