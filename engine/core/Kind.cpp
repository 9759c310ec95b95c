/*
 * Hands out kind ids in sequence under a mutex and fills each one's ancestor chain from its
 * parent's. The parent must be registered first, since its entry is copied.
 */
#include "engine/core/Kind.h"

#include <mutex>

#include "engine/core/Assert.h"

namespace engine {

namespace detail {
KindInfo gKinds[kMaxKinds] = {KindInfo{0, {kComponentKind}}};
} // namespace detail

namespace {
std::mutex gKindMutex;
std::size_t gKindCount = 1; // kind 0 is Component
} // namespace

KindId RegisterKind(KindId parent) {
    const std::lock_guard<std::mutex> lock(gKindMutex);
    // Ids are sequential, so one below the count is already registered.
    HD_ASSERT(parent < gKindCount, "a component class's base must have its kind before the class");
    HD_ASSERT(gKindCount < kMaxKinds, "more component classes than kMaxKinds");
    const KindInfo& p = detail::gKinds[parent];
    HD_ASSERT(p.depth + 1 < kMaxKindDepth, "component class hierarchy deeper than kMaxKindDepth");
    const auto id = static_cast<KindId>(gKindCount++);
    KindInfo& k = detail::gKinds[id];
    // A parent 3 with chain {0, 3} and a new id 7 give chain {0, 3, 7} at depth 2.
    k = p;
    k.depth = static_cast<std::uint8_t>(p.depth + 1);
    k.chain[k.depth] = id;
    return id;
}

std::size_t KindCount() {
    const std::lock_guard<std::mutex> lock(gKindMutex);
    return gKindCount;
}

} // namespace engine
