/*
 * Keeps ready-made copies of templates and lends them out by name. Initialize loads the templates
 * of one folder and fills two lookups: ENTRIES leads from a name to a template id, and POOL from
 * that id to its copies. Spawn takes the first idle copy or makes another, and Despawn finds its
 * way back through INSTANCE_IDS. The derived class T supplies the folder, the acceptance test and
 * the steps that activate a copy or put it to rest, all called through a static cast.
 */
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/PoolableObject.h"
#include "persistence/SceneSingleton.h"

namespace game {

// One pooled template.
struct PoolEntry {
    engine::Ref<engine::Object> prefab;
    std::string name;
    int preloadCount = 0;
    // The template's place in load order, from 1, used as the key into POOL. A refused template
    // leaves its number unused.
    int uniqueID = 0;
    bool deactivation = true;
};

// One copy of a pooled template.
struct PoolObject {
    engine::Ref<PoolableObject> poolableObject;
    int uniqueID = 0;
    engine::Ref<engine::Object> gob;
    // True while the copy is idle. T's PutToRest and ActivateCopy must keep it current, since
    // Spawn and Despawn rely on it.
    bool ready = true;
    std::string gobName;
    bool deactivation = true;
};

// The object pool both pools share (the Game Programming Patterns object pool): every
// copy is made when the scene starts, handed out by template name and taken back;
// a template whose copies are all busy grows by one. The two pools differ only in
// how a copy is put to rest and activated.
template <class T>
class ObjectPool : public SceneSingleton<T> {
public:
    bool expandIfNeeded = true;
    std::map<std::string, PoolEntry> ENTRIES;
    // The copies are stored by value, so growing a list can invalidate references to its elements.
    std::map<int, std::vector<PoolObject>> POOL;
    // From a copy's InstanceId to its template's uniqueID, which spares Despawn a search through
    // every list.
    std::unordered_map<int, int> INSTANCE_IDS;

    void Awake() override {
        SceneSingleton<T>::Awake();
        // A duplicate pool must not preload a second set of copies.
        if (this->IsDuplicate()) return;
        Initialize();
    }

    void Initialize() {
        const std::string dir = static_cast<T*>(this)->TargetDir();
        engine::Log::Info("Loading " + dir + " from Resources, path: " + dir);
        const std::vector<engine::Object*> templates = engine::Assets::LoadAll(dir);
        int k = 0;
        for (engine::Object* prefab : templates) {
            ++k;
            const PoolableObject* poolable = prefab->GetComponent<PoolableObject>();
            PoolEntry entry;
            entry.prefab = prefab;
            entry.name = prefab->name;
            entry.uniqueID = k;
            // A template without the component gets the default count of 5, read from a temporary
            // PoolableObject.
            entry.preloadCount = poolable != nullptr ? poolable->poolCount : PoolableObject{}.poolCount;
            // T may change the entry here, before it is stored and copied into each PoolObject.
            if (!static_cast<T*>(this)->AcceptEntry(entry, poolable)) continue;
            ENTRIES[entry.name] = entry;
            for (int i = 0; i < entry.preloadCount; ++i) CreateFromEntry(ENTRIES[entry.name]);
        }
        engine::Log::Info("Loaded " + dir + ": " + std::to_string(templates.size()));
    }

    engine::Object* Spawn(const std::string& name) {
        auto entry = ENTRIES.find(name);
        if (entry == ENTRIES.end()) {
            engine::Log::Error("No pooled template named '" + name + "'");
            return nullptr;
        }
        std::vector<PoolObject>& list = POOL[entry->second.uniqueID];
        for (PoolObject& copy : list) {
            // A copy destroyed elsewhere leaves an empty gob; it stays in the list but is passed
            // over.
            if (!copy.ready || !copy.gob) continue;
            Activate(copy);
            return copy.gob.Get();
        }
        if (!expandIfNeeded) return nullptr;
        // With five copies preloaded and all busy, the sixth request makes a sixth copy, which
        // then stays in the pool for reuse.
        PoolObject& made = CreateFromEntry(entry->second);
        Activate(made);
        return made.gob.Get();
    }
    engine::Object* Spawn(const engine::Object& prefab) { return Spawn(prefab.name); }
    engine::Object* Spawn(const std::string& name, const glm::vec3& position, const glm::vec3& rotation,
                          engine::Transform* targetParent = nullptr) {
        engine::Object* gob = Spawn(name);
        if (gob == nullptr) return nullptr;
        // Activation has already happened inside Spawn, so an OnSpawned called there does not yet
        // see this position, rotation or parent.
        gob->transform()->SetPosition(position);
        gob->transform()->SetEulerAngles(rotation);
        if (targetParent != nullptr) gob->transform()->SetParent(targetParent, true);
        return gob;
    }
    engine::Object* Spawn(const std::string& name, engine::Transform* targetParent) {
        engine::Object* gob = Spawn(name);
        if (gob != nullptr && targetParent != nullptr) gob->transform()->SetParent(targetParent, true);
        return gob;
    }
    engine::Object* SpawnEnemy(const std::string& name) { return Spawn(name); }

    void Despawn(engine::Object* gob) {
        if (gob == nullptr) return;
        auto id = INSTANCE_IDS.find(gob->InstanceId());
        // Objects this pool did not make are ignored.
        if (id == INSTANCE_IDS.end()) return;
        for (PoolObject& copy : POOL[id->second]) {
            if (copy.gob.Get() != gob) continue;
            // Returning an idle copy again does nothing, so OnDespawned is not repeated.
            if (!copy.ready) Deactivate(copy);
            return;
        }
    }
    void Despawn(engine::Transform* t) {
        if (t != nullptr) Despawn(t->GetObject());
    }

    void Activate(PoolObject& copy) { static_cast<T*>(this)->ActivateCopy(copy); }

    // Copies of a template, in creation order (tests and the dump).
    const std::vector<PoolObject>* CopiesOf(const std::string& name) const {
        auto entry = ENTRIES.find(name);
        if (entry == ENTRIES.end()) return nullptr;
        auto list = POOL.find(entry->second.uniqueID);
        return list == POOL.end() ? nullptr : &list->second;
    }

protected:
    void Deactivate(PoolObject& copy) { static_cast<T*>(this)->PutToRest(copy); }

    static void CallDespawned(PoolObject& copy) {
        if (copy.poolableObject) copy.poolableObject->OnDespawned();
    }
    static void CallSpawned(PoolObject& copy) {
        if (copy.poolableObject) copy.poolableObject->OnSpawned();
    }

private:
    PoolObject& CreateFromEntry(const PoolEntry& entry) {
        engine::Object* gob =
            this->GetWorld()->Instantiate(*entry.prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
        gob->name = entry.name;
        PoolObject copy;
        copy.uniqueID = entry.uniqueID;
        copy.deactivation = entry.deactivation;
        copy.gob = gob;
        copy.gobName = gob->name;
        copy.poolableObject = gob->GetComponent<PoolableObject>();
        if (!copy.poolableObject) engine::Log::Info("The class doesnt extend PoolableObject! " + gob->name);
        // Rest and AfterCreate work on the local record, so they must come before push_back stores
        // it. The new copy is therefore idle when it enters the list.
        Deactivate(copy);
        static_cast<T*>(this)->AfterCreate(copy);
        std::vector<PoolObject>& list = POOL[entry.uniqueID];
        list.push_back(copy);
        INSTANCE_IDS[gob->InstanceId()] = entry.uniqueID;
        // Valid until the same list grows again; Spawn uses it at once.
        return list.back();
    }
};

} // namespace game
