#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// The kind of a component class: a small integer given to each class once, the
// first time anything asks for it, plus the chain of its ancestors' kinds. "Is this
// component a T?" is then one table read and one compare, with no RTTI, which is
// what lets GetComponent and the per-kind lists stay cheap with thousands of
// components in a level.
using KindId = std::uint16_t;

// Component itself: the root every chain starts from.
inline constexpr KindId kComponentKind = 0;
// Deep enough for engine base -> engine class -> game base -> game class, twice over.
inline constexpr int kMaxKindDepth = 12;

struct KindInfo {
    std::uint8_t depth = 0;
    KindId chain[kMaxKindDepth] = {}; // chain[d] is the ancestor at depth d; chain[depth] is the kind itself
};

// Room for every component class of the engine and the game, with plenty to spare.
inline constexpr std::size_t kMaxKinds = 1024;

namespace detail {
// Fixed storage, so a lookup never races a registration that grows the table.
extern KindInfo gKinds[kMaxKinds];
} // namespace detail

// A new kind whose parent is `parent` (registered already). Called once per class.
KindId RegisterKind(KindId parent);
inline const KindInfo& KindInfoOf(KindId kind) { return detail::gKinds[kind]; }
std::size_t KindCount();

// True when a component of kind `kind` is a `base` (the same class or derived from it).
inline bool KindIsA(KindId kind, KindId base) {
    const KindInfo& k = KindInfoOf(kind);
    const std::uint8_t d = KindInfoOf(base).depth;
    return k.depth >= d && k.chain[d] == base;
}

} // namespace engine
