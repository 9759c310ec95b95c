/*
 * Answers the network query with the override if one is set, otherwise with the local network;
 * nothing here probes the machine.
 */
#include "engine/services/Reachability.h"

#include <optional>

namespace engine {
namespace {
std::optional<NetworkReachability>& Overridden() {
    static std::optional<NetworkReachability> value;
    return value;
}
} // namespace

NetworkReachability Reachability::Current() {
    // Tests whether a value is present, so an override of NotReachable counts too.
    if (Overridden()) return *Overridden();
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}
void Reachability::Override(NetworkReachability value) { Overridden() = value; }
void Reachability::ClearOverride() { Overridden().reset(); }

} // namespace engine
