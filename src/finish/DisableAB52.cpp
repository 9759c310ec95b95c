/*
 * Switches its own object off in Awake if the stored flag is set.
 */
#include "finish/DisableAB52.h"

#include "engine/core/Object.h"
#include "persistence/Storage.h"

namespace game {

void DisableAB52::Awake() {
    if (Storage::AB_52_SkyFinish.Value()) GetObject()->SetActive(false);
}

} // namespace game
