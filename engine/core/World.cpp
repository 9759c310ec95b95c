/*
 * Owns the scene objects of a world, wakes them, drives them through each frame and destroys them.
 * Step sets the clock, RunFrame runs the phases, and then queued destructions and a due scene
 * change take effect. Wake sends Awake and OnEnable, RunStarts sends Start, and TickAll makes the
 * per-frame calls. Destroy only marks and queues; FlushDestroyed later retires the handles and
 * moves the memory to the dead lists that FreeDead empties. Callbacks may change the tree while it
 * is being walked, so the walks use indexes, copies, or handles resolved again before use.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
World* gCurrent = nullptr;

} // namespace

int detail::NextSystemId() {
    static int next = 0;
    return next++;
}

// Returned by reference so InstantiateImpl can swap its own log in and put the old one back. Being
// per thread, it never collects a Ref copied on another thread.
RefCopyLog*& ActiveRefCopyLog() {
    static thread_local RefCopyLog* log = nullptr;
    return log;
}

World::World() : scenes_(*this) {
    // Remembered so that the destructor can make the outer world current again when worlds are
    // nested.
    previous_ = gCurrent;
    gCurrent = this;
    Time::Reset();
}

World::~World() {
    // From here Wake and both Destroy overloads return at once, so the callbacks of dying objects
    // can neither wake nor queue others.
    tearingDown_ = true;
    routines_.Clear();
    // A copy, because DestroyNow erases each root from roots_.
    const std::vector<Transform*> roots = roots_;
    for (Transform* r : roots) DestroyNow(r->GetObject());
    // Templates hang under no root, so the loop above did not reach them; they are freed here
    // without OnDisable or OnDestroy.
    objects_.clear();
    templateCache_.clear();
    assets_.clear();
    ticking_.Clear();
    FreeDead();
    kindLists_.clear();
    // Systems go after the objects, so they still exist while OnDisable and OnDestroy run.
    systems_.clear();
    systemIndex_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() { return gCurrent; }

World& World::Get() {
    HD_ASSERT(gCurrent != nullptr, "no world exists: create an engine::World before using scene objects");
    if (gCurrent == nullptr) std::abort(); // release builds: stop here rather than at a null world
    return *gCurrent;
}

// The object is owned by objects_ and linked by raw pointer from exactly one place: its parent's
// children or roots_. DestroyNow relies on this when it unlinks. A child takes its parent's scene
// and active state; a root joins the active scene.
Object* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<Object>(this, std::move(name));
    Object* obj = owned.get();
    objects_.push_back(std::move(owned));
    if (parent != nullptr) {
        obj->scene_ = parent->GetObject()->scene_;
        obj->transform_->parent_ = parent;
        parent->children_.push_back(obj->transform_);
        obj->activeInHierarchy_ = parent->GetObject()->activeInHierarchy_;
    } else {
        obj->scene_ = scenes_.ActiveScene();
        roots_.push_back(obj->transform_);
    }
    return obj;
}

// Kept out of roots_, so Find, RootObjects and UnloadScene do not come across a template.
Object* World::CreateTemplate(std::string name) {
    auto owned = std::make_unique<Object>(this, std::move(name));
    Object* obj = owned.get();
    obj->scene_ = kTemplateScene;
    objects_.push_back(std::move(owned));
    return obj;
}

// A component that wants no ticks stays out of the ticking list and so gets no Start either, since
// RunStarts walks that same list. registered_ keeps a second call from adding it twice.
void World::Register(Component* c) {
    if (c->registered_ || !c->WantsTicks()) return;
    c->registered_ = true;
    ticking_.Add(c);
    startsDue_ = true;
}

// Wakes an object's components in order, then its children. It can be called again on a tree that
// has been switched back on: awoken_ stays set, so Awake is not repeated, while OnEnable is sent
// to enabled components that have not heard it since their last OnDisable.
void World::Wake(Object* root) {
    if (root == nullptr || root->IsTemplate() || constructing_ > 0 || tearingDown_) return;
    if (!root->activeInHierarchy_ || root->destroying_) return;
    Busy busy(*this);
    // By index, since a callback may add a component and make the vector reallocate.
    for (std::size_t i = 0; i < root->components_.size(); ++i) {
        Component* c = root->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->BeforeAwake();
            // Any callback may destroy or deactivate this object, so its state is read again after
            // each one and the rest of the subtree is then left alone.
            if (root->destroying_ || !root->activeInHierarchy_) return;
            c->Awake();
        }
        if (root->destroying_ || !root->activeInHierarchy_) return;
        if (c->enabled_ && !c->enableCalled_ && !c->destroyed_) CallOnEnable(c);
        if (root->destroying_ || !root->activeInHierarchy_) return;
    }
    // Children as they were when waking began: a callback may destroy or move one.
    for (const auto& [child, handle] : ChildrenOf(root))
        if (Resolve(handle) == child && child->transform_->parent_ == root->transform_) Wake(child);
}

void World::DisableTree(Object* root) {
    Busy busy(*this);
    for (std::size_t i = 0; i < root->components_.size(); ++i) {
        Component* c = root->components_[i].get();
        if (c->enableCalled_) CallOnDisable(c);
    }
    // A child that a callback destroyed, moved elsewhere or switched back on is passed over.
    for (const auto& [child, handle] : ChildrenOf(root))
        if (Resolve(handle) == child && child->transform_->parent_ == root->transform_ && !child->activeInHierarchy_)
            DisableTree(child);
}

// Pairs each child with its handle, so that a caller can check Resolve(handle) == child before it
// follows a pointer whose object a callback may have destroyed.
std::vector<std::pair<Object*, Handle>> World::ChildrenOf(const Object* o) {
    std::vector<std::pair<Object*, Handle>> out;
    out.reserve(o->transform_->children_.size());
    for (Transform* t : o->transform_->children_) out.emplace_back(t->GetObject(), t->GetObject()->GetHandle());
    return out;
}

// Brings scene and active state in line with the new parent. A subtree moved under a persistent
// object becomes persistent as a whole, while one that becomes a root keeps its scene. Moving an
// active object under an inactive parent turns activeInHierarchy_ from true to false, so
// DisableTree runs; if the state stays the same, no callbacks are sent.
void World::OnReparented(Object* obj) {
    if (obj->IsTemplate()) return;
    Transform* parent = obj->transform_->parent_;
    if (parent != nullptr && obj->scene_ != parent->GetObject()->scene_) {
        std::vector<Object*> stack{obj};
        const int scene = parent->GetObject()->scene_;
        while (!stack.empty()) {
            Object* cur = stack.back();
            stack.pop_back();
            cur->scene_ = scene;
            for (Transform* c : cur->transform_->children_) stack.push_back(c->GetObject());
        }
    }
    const bool parentActive = parent == nullptr || parent->GetObject()->activeInHierarchy_;
    const bool was = obj->activeInHierarchy_;
    obj->UpdateActiveInHierarchy(parentActive);
    if (was == obj->activeInHierarchy_) return;
    if (obj->activeInHierarchy_) Wake(obj);
    else DisableTree(obj);
}

// Copies depth first and sends no callbacks. map leads from each original object, transform and
// component to its copy, for redirecting Refs; made lists the copied components other than
// transforms, for registering once the whole tree exists.
Object* World::CloneTree(const Object& src, Transform* parent, std::unordered_map<const Identity*, Identity*>& map,
                         std::vector<Component*>& made) {
    Object* dst = CreateObject(src.name, parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->activeSelf_ = src.activeSelf_;
    // Worked out directly rather than through SetActive-style calls, as the copy is not ready to
    // be woken yet.
    dst->activeInHierarchy_ = src.activeSelf_ && (parent == nullptr || parent->GetObject()->activeInHierarchy_);
    const Transform& st = *src.transform_;
    dst->transform_->localPosition_ = st.localPosition_;
    dst->transform_->localRotation_ = st.localRotation_;
    dst->transform_->localScale_ = st.localScale_;
    dst->transform_->dirty_ = true;
    map[&src] = dst;
    map[src.transform_] = dst->transform_;
    // Starts at 1 because the new object already has its own transform, whose values were copied
    // above.
    for (std::size_t i = 1; i < src.components_.size(); ++i) {
        const Component* c = src.components_[i].get();
        if (c->destroyed_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        map[c] = copy.get();
        made.push_back(copy.get());
        dst->Adopt(std::move(copy));
    }
    for (const Transform* child : st.children_) CloneTree(*child->GetObject(), dst->transform_, map, made);
    return dst;
}

Object* World::Instantiate(const Object& original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

Object* World::Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

// The order matters: clone everything, redirect references, place the copy, register its
// components, then wake it. While constructing_ is above zero Wake does nothing, so no Awake can
// see a half-built tree or a Ref that still points into the original.
Object* World::InstantiateImpl(const Object& original, Transform* parent, const glm::vec3* position,
                               const glm::quat* rotation) {
    Busy busy(*this);
    std::unordered_map<const Identity*, Identity*> map;
    std::vector<Component*> made;
    RefCopyLog log;
    // Saved so that a copy made inside another copy uses its own log and then hands the outer one
    // back.
    RefCopyLog* previousLog = ActiveRefCopyLog();
    ActiveRefCopyLog() = &log;
    ++constructing_;
    Object* copy = CloneTree(original, parent, map, made);
    ActiveRefCopyLog() = previousLog;
    // Every reference copied with the hierarchy that pointed into it now points at the copy.
    for (RefBase* ref : log.copied) {
        // A Ref to a child of the original is found in the map and moves to the copied child; a
        // Ref to an asset or an outside object is not found and keeps its target.
        auto it = map.find(ref->Stored());
        if (it != map.end()) ref->Assign(it->second);
    }
    // Placed before it wakes, so Awake already sees its final position.
    if (position != nullptr) copy->transform_->SetPosition(*position);
    if (rotation != nullptr) copy->transform_->SetRotation(*rotation);
    --constructing_;
    if (!copy->IsTemplate())
        for (Component* c : made) Register(c);
    const Handle handle = copy->GetHandle();
    Wake(copy);
    // Destroyed at once by its own Awake or OnEnable: there is nothing to hand back.
    return Resolve(handle) == copy ? copy : nullptr;
}

// Marks the whole subtree at once, so Wake refuses it and a repeated Destroy is ignored, but
// queues only the top object. Its components keep ticking until the flush, because TickAll tests
// destroyed_ and not destroying_.
void World::Destroy(Object* object) {
    if (object == nullptr || object->destroying_ || tearingDown_) return;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        cur->destroying_ = true;
        for (Transform* c : cur->transform_->children_) stack.push_back(c->GetObject());
    }
    pendingObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (component == nullptr || tearingDown_) return;
    const bool isTransform = component->object_ != nullptr && component == component->object_->transform_;
    HD_ASSERT(!isTransform, "a Transform cannot be destroyed on its own; destroy its object instead");
    if (isTransform) return;
    // Queued as a handle, so a component queued twice, or gone with its object, no longer resolves
    // when its turn comes.
    pendingComponents_.push_back(component->GetHandle());
}

void World::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    DestroyNow(object);
}

void World::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || object->IsTemplate()) return;
    // The whole tree is marked from its root, because UnloadScene chooses by the scene of the
    // root; marking only a child would not save it.
    Object* root = object->transform_->Root()->GetObject();
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        cur->scene_ = kPersistentScene;
        for (Transform* c : cur->transform_->children_) stack.push_back(c->GetObject());
    }
}

// Runs the callbacks, unlinks the subtree, retires its handles and passes ownership to
// deadObjects_. The memory outlives this call's work, so a callback further up the stack may still
// be running in one of these objects.
void World::DestroyNow(Object* object) {
    if (object->GetHandle().index == 0) return; // destroyed already, waiting to be freed
    Busy busy(*this);
    // Gather the subtree once: callbacks below may re-parent or destroy others.
    std::vector<Object*> subtree;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        subtree.push_back(cur);
        cur->destroying_ = true;
        for (Transform* c : cur->transform_->children_) stack.push_back(c->GetObject());
    }
    if (!object->IsTemplate()) {
        // Two passes: the whole subtree hears OnDisable before the first OnDestroy.
        for (Object* o : subtree)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->enableCalled_) CallOnDisable(c);
            }
        for (Object* o : subtree)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->awoken_ && !c->destroyed_ && c != o->transform_) {
                    // Set before the call, so a nested DestroyNow from inside OnDestroy does not
                    // send it again. A component that never woke gets no OnDestroy.
                    c->destroyed_ = true;
                    c->OnDestroy();
                }
            }
    }
    // A callback above may have destroyed part of the subtree at once already.
    std::erase_if(subtree, [](const Object* o) { return o->GetHandle().index == 0; });
    Transform* t = object->transform_;
    // The callbacks may have destroyed the top object itself, in which case it is already
    // unlinked.
    if (object->GetHandle().index != 0) {
        if (t->parent_ != nullptr) std::erase(t->parent_->children_, t);
        else std::erase(roots_, t);
        t->parent_ = nullptr;
    }

    std::unordered_set<const Object*> doomed(subtree.begin(), subtree.end());
    ticking_.RemoveIf([&](Component* c) { return c == nullptr || doomed.count(c->object_) != 0; });
    // A cached template that is going away must leave the cache, or a later lookup would return a
    // dead pointer.
    for (auto& [name, tmpl] : templateCache_)
        if (doomed.count(tmpl) != 0) tmpl = nullptr;
    std::erase_if(templateCache_, [](const auto& kv) { return kv.second == nullptr; });
    for (Object* o : subtree) {
        // Detach children first so that no Object outlives the transform it points at.
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
        for (const auto& c : o->components_) c->Retire();
        o->Retire();
    }
    for (auto& owned : objects_)
        if (doomed.count(owned.get()) != 0) deadObjects_.push_back(std::move(owned));
    // The moves above left null entries; they are squeezed out in one pass.
    std::erase(objects_, nullptr);
}

void World::FreeDead() {
    // Freeing runs destructors only, never callbacks, so nothing is added meanwhile.
    deadComponents_.clear();
    deadObjects_.clear();
}

void World::FlushDestroyed() {
    Busy busy(*this);
    // Each round takes both queues as they stand; what callbacks queue meanwhile waits for the
    // next round. After 16 rounds the rest stays queued for a later flush, so objects that keep
    // destroying others cannot hold up the frame forever.
    for (int guard = 0; guard < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++guard) {
        std::vector<Handle> comps;
        comps.swap(pendingComponents_);
        for (const Handle h : comps) {
            // The component may have gone with its object already.
            auto* c = static_cast<Component*>(Resolve(h));
            if (c == nullptr || c->destroyed_) continue;
            Object* owner = c->object_;
            if (c->enableCalled_) CallOnDisable(c);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            if (Resolve(h) != c) continue; // its object went at once in OnDestroy
            ticking_.Remove(c);
            c->Retire();
            // The memory moves to the dead list instead of being freed here, since this may still
            // be inside the component's own call.
            for (auto& owned : owner->components_)
                if (owned.get() == c) deadComponents_.push_back(std::move(owned));
            std::erase(owner->components_, nullptr);
        }
        std::vector<Object*> objs;
        objs.swap(pendingObjects_);
        std::vector<Handle> handles;
        // All handles are read before the first DestroyNow, because destroying one object may take
        // another in the list with it.
        for (Object* o : objs) handles.push_back(o->GetHandle());
        for (const Handle h : handles)
            if (auto* o = static_cast<Object*>(Resolve(h))) DestroyNow(o);
    }
}

void World::UnloadScene(int scene) {
    // Gathered first, as DestroyNow changes roots_, and then checked by handle, as one root's
    // callbacks may destroy another.
    std::vector<Object*> doomed;
    for (Transform* r : roots_)
        if (r->GetObject()->scene_ == scene) doomed.push_back(r->GetObject());
    std::vector<Handle> handles;
    for (Object* o : doomed) handles.push_back(o->GetHandle());
    for (const Handle h : handles)
        if (auto* o = static_cast<Object*>(Resolve(h))) DestroyNow(o);
}

std::vector<Object*> World::RootObjects() const {
    std::vector<Object*> out;
    for (Transform* r : roots_) out.push_back(r->GetObject());
    return out;
}

// For "A/B/C" it looks for a root named A and then for "B/C" below it. Roots may share a name:
// when the first A has no such descendant, the next A is tried.
Object* World::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->GetObject()->name != first) continue;
        if (slash == std::string_view::npos) return r->GetObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return t->GetObject();
    }
    return nullptr;
}

void World::RemoveAsset(const Asset* asset) {
    std::erase_if(assets_, [asset](const std::unique_ptr<Asset>& a) { return a.get() == asset; });
}

void World::AddSystem(std::unique_ptr<WorldSystem> sys, std::size_t id) {
    // Ids index this vector directly, so an id that has not been added yet leaves a null gap.
    if (systemIndex_.size() <= id) systemIndex_.resize(id + 1, nullptr);
    systemIndex_[id] = sys.get();
    sys->world_ = this;
    systems_.push_back(std::move(sys));
    // Stable, so systems with equal Order run in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// Creates the list of a kind on first request. Lists are held by pointer, so a returned reference
// stays valid when kindLists_ grows for a higher kind.
KindList& World::ListOf(KindId kind) {
    if (kindLists_.size() <= kind) kindLists_.resize(kind + 1u);
    std::unique_ptr<KindList>& list = kindLists_[kind];
    if (list) return *list;
    list = std::make_unique<KindList>();
    // From now on every change is noted; what is enabled already is gathered once.
    std::vector<Component*> found;
    for (const auto& o : objects_)
        for (const auto& c : o->components_)
            if (c->enableCalled_ && KindIsA(c->kind_, kind)) found.push_back(c.get());
    // KindList is sorted by instance id; adding in that order makes each Add a plain append.
    std::sort(found.begin(), found.end(),
              [](const Component* a, const Component* b) { return a->InstanceId() < b->InstanceId(); });
    for (Component* c : found) list->Add(c, c->InstanceId());
    return *list;
}

// Walks the chain from Component down to the class itself, so a component at depth 2 can appear in
// three lists. Kinds whose list was never requested are skipped; ListOf gathers their members if
// it is asked later.
void World::NoteEnabled(Component* c, bool enabled) {
    const KindInfo& info = KindInfoOf(c->kind_);
    for (int d = 0; d <= info.depth; ++d) {
        const KindId k = info.chain[d];
        if (k >= kindLists_.size() || !kindLists_[k]) continue;
        if (enabled) kindLists_[k]->Add(c, c->InstanceId());
        else kindLists_[k]->Remove(c, c->InstanceId());
    }
}

void World::CallOnEnable(Component* c) {
    Busy busy(*this);
    // Flag and lists change before the callback, so OnEnable already finds the component listed,
    // and disabling it from there is matched by an OnDisable.
    c->enableCalled_ = true;
    startsDue_ = true;
    NoteEnabled(c, true);
    c->OnEnable();
}

void World::CallOnDisable(Component* c) {
    Busy busy(*this);
    // Cleared first: callers test this flag, so a nested disable or destroy inside OnDisable does
    // not send it twice.
    c->enableCalled_ = false;
    NoteEnabled(c, false);
    c->OnDisable();
}

void World::RunStarts() {
    // A Start that enables or creates components sets the flag again, so those left
    // behind the walk's cursor start at the next pass, as they did before.
    Busy busy(*this);
    // Spares a walk of the whole ticking list when nothing was registered or enabled since the
    // last pass. A disabled component is passed over for now; CallOnEnable raises the flag again
    // when it is enabled.
    if (!startsDue_) return;
    startsDue_ = false;
    ticking_.ForEach([](Component* c) {
        if (c == nullptr || c->started_ || !c->awoken_ || c->destroyed_ || !c->enableCalled_) return;
        // Set before the call, so a nested pass cannot start the component twice.
        c->started_ = true;
        c->Start();
    });
}

// One walk of the ticking list: a component is called if, when its turn comes, it
// is alive, started and enabled in an active object, that is, it has heard
// OnEnable and no OnDisable since (see the frame order in World.h).
void World::TickAll(void (Component::*phase)()) {
    Busy busy(*this);
    ticking_.ForEach([phase](Component* c) {
        if (c != nullptr && c->started_ && !c->destroyed_ && c->enableCalled_) (c->*phase)();
    });
}

void World::RunRoutines(void (RoutineScheduler::*pass)()) {
    Busy busy(*this);
    (routines_.*pass)();
}

void World::Step(float realDelta) {
    Time::State& t = Time::Mutable();
    ++t.frameCount;
    t.unscaledDelta = realDelta;
    t.unscaledTime += realDelta;
    // A long frame is cut before scaling: 0.5 s with a maximum of 1/3 and scale 1 advances game
    // time by 0.333 s, while unscaled time moves the full 0.5 s. At scale 0 game time stands
    // still.
    const float dt = std::min(realDelta, t.maximumDelta) * t.timeScale;
    t.delta = dt;
    t.gameTime += dt;
    RunFrame(dt);
    FlushDestroyed();
    // 8. ... then a scene whose activation is due.
    scenes_.EndOfFrame();
    // Takes the destructions queued while the scene changed, so they need not wait for another
    // frame.
    FlushDestroyed();
}

void World::RunFrame(float dt) {
    Time::State& t = Time::Mutable();

    // Components that are due start before the first physics step, or TickAll would skip their
    // FixedUpdate. The second pass, before Update, catches those created or enabled by physics and
    // input.
    RunStarts();

    // 2. Physics steps that are due.
    fixedAccumulator_ += dt;
    // With a fixed step of 0.02, 0.05 s of game time runs two steps and carries 0.01 over. The
    // small tolerance keeps rounding from delaying a step that is just due, and the cap of 8 stops
    // slow physics from demanding ever more steps.
    for (int steps = 0; fixedAccumulator_ + 1e-7 >= t.fixedDelta && steps < 8; ++steps) {
        fixedAccumulator_ -= t.fixedDelta;
        t.fixedTime += t.fixedDelta;
        t.inFixedStep = true;
        TickAll(&Component::FixedUpdate);
        RunRoutines(&RoutineScheduler::RunFixedStep);
        // By index, as here and below a callback that adds a system may reallocate systems_.
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep();
        t.inFixedStep = false;
    }
    // After a 0.333 s frame, 8 steps of 0.02 use 0.16 and leave about 0.173, which is dropped. A
    // remainder shorter than one step is kept.
    if (fixedAccumulator_ > t.fixedDelta) fixedAccumulator_ = 0; // dropped steps are not owed later

    // 3. Input.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SampleInput();

    // 4. Update.
    RunStarts();
    // A component first enabled during this phase has missed both start passes, so it gets no
    // LateUpdate this frame and starts in the next.
    TickAll(&Component::Update);
    RunRoutines(&RoutineScheduler::RunUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update();

    // 5. LateUpdate.
    TickAll(&Component::LateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();

    // 6. Render.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    // 7. End of frame.
    RunRoutines(&RoutineScheduler::RunEndOfFrame);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();

    // 8. Destructions take effect (Step).
}

} // namespace engine
