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
    std::vector<Transform*>& MutableRoots() { return roots_; }
    // "Root/Child/Leaf" among loaded objects, active or not.
    Object* Find(std::string_view path) const;
    // Hierarchy order (persistent objects first, then the active scene).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots_) root->GetObject()->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* root : roots_)
            if (T* t = root->GetObject()->GetComponentInChildren<T>(includeInactive)) return t;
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
    std::vector<Component*> ticking_;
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
