#pragma once

namespace engine {

// What the platform says about the network, as a phone engine reports it.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    // A desktop reports the local network; tests and --offline-style simulations override it.
    static NetworkReachability Current();
    static void Override(NetworkReachability value);
    static void ClearOverride();
};

} // namespace engine
