/*
 * Tells callers whether the device has a network by asking the engine's reachability service.
 */
#include "startup/AppMgr.h"

#include "engine/services/Reachability.h"

namespace game {

bool AppMgr::HasInternetConnection() {
    return engine::Reachability::Current() != engine::NetworkReachability::NotReachable;
}

} // namespace game
