/*
 * Keeps its scene object alive when another scene loads.
 */
#include "startup/GAMgr.h"

#include "engine/core/World.h"

namespace game {

void GAMgr::Awake() { engine::DontDestroyOnLoad(GetObject()); }

} // namespace game
