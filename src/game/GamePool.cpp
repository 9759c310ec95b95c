/*
 * Customizes how pooled copies rest and wake. Copies either switch off between uses or stay active
 * and wait at a parking position, as the template's poolDeactivation chooses.
 */
#include "game/GamePool.h"

namespace game {

bool GamePool::AcceptEntry(PoolEntry& entry, const PoolableObject* poolable) const {
    entry.deactivation = poolable != nullptr ? poolable->poolDeactivation : true;
    // An entry that preloads no copies is refused.
    return entry.preloadCount >= 1;
}

void GamePool::AfterCreate(PoolObject& copy) const {
    if (!copy.deactivation && copy.gob) copy.gob->SetActive(true);
}

void GamePool::PutToRest(PoolObject& copy) const {
    engine::Object* gob = copy.gob.Get();
    if (gob == nullptr) return;
    // Switched on first, so the despawn callbacks run on an active object; a deactivating copy is
    // switched off only after them.
    if (!gob->ActiveInHierarchy()) gob->SetActive(true);
    CallDespawned(copy);
    if (copy.deactivation) gob->SetActive(false);
    else gob->transform()->SetPosition(kParkingPosition);
    copy.ready = true;
}

void GamePool::ActivateCopy(PoolObject& copy) const {
    engine::Object* gob = copy.gob.Get();
    if (gob == nullptr) return;
    if (copy.deactivation) gob->SetActive(true);
    // Marked as taken before the spawn callbacks run, so they already see the copy as in use.
    copy.ready = false;
    CallSpawned(copy);
}

} // namespace game
