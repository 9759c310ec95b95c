/*
 * Moves copies between the pool's object and the scene root, and sets the ready flag that
 * ObjectPool reads.
 */
#include "game/MenuPool.h"

namespace game {

bool MenuPool::AcceptEntry(PoolEntry& entry, const PoolableObject* /*poolable*/) const {
    entry.deactivation = true;
    return true;
}

void MenuPool::PutToRest(PoolObject& copy) const {
    engine::Object* gob = copy.gob.Get();
    if (gob == nullptr) return;
    // OnDespawned must run on an active copy, so an inactive one is switched on before the call.
    if (!gob->ActiveInHierarchy()) gob->SetActive(true);
    CallDespawned(copy);
    gob->transform()->SetParent(transform(), true);
    if (copy.deactivation) gob->SetActive(false);
    copy.ready = true;
}

void MenuPool::ActivateCopy(PoolObject& copy) const {
    engine::Object* gob = copy.gob.Get();
    if (gob == nullptr) return;
    gob->SetActive(true);
    gob->transform()->SetParent(nullptr, true);
    copy.ready = false;
    CallSpawned(copy);
}

} // namespace game
