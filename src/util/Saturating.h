#pragma once
#include <cstdint>
#include <limits>

namespace game {

// a + b, held at the ends of the range instead of wrapping. Currencies, counters and
// ranks grow from outside input (grants, a hand-edited save), so every sum on them
// goes through here: an overflow would turn a balance negative or a rank upside down.
inline std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
inline int SaturatingAdd(int a, int b, int lo = std::numeric_limits<int>::min(),
                         int hi = std::numeric_limits<int>::max()) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(sum < lo ? lo : sum > hi ? hi : sum);
}

} // namespace game
