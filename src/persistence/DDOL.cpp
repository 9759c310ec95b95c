/*
 * Marks the component's own scene object as persistent when it wakes.
 */
#include "persistence/DDOL.h"

#include "engine/core/World.h"

namespace game {

void DDOL::Awake() { engine::DontDestroyOnLoad(GetObject()); }

} // namespace game
