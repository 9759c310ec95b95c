/*
 * Draws random numbers from one process-wide stream of four 64-bit words. InitState fills the
 * words from a single seed, NextBits steps them, and the other draws shape its bits into integers,
 * floats and points. Draws move the shared stream, so adding or reordering one changes the results
 * that follow for the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
struct Stream {
    std::uint64_t seed = 0;
    std::uint64_t s[4] = {};
};

Stream& StreamState();

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void SeedStream(Stream& st, std::uint64_t seed) {
    st.seed = seed;
    std::uint64_t x = seed;
    // Each call moves x on, so the four words come from different inputs and cannot all be zero, a
    // state the generator would never leave.
    for (auto& word : st.s) word = SplitMix(x);
}

Stream& StreamState() {
    static Stream stream = [] {
        Stream st;
        SeedStream(st, 1);
        return st;
    }();
    return stream;
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

void Random::InitState(std::uint64_t seed) { SeedStream(StreamState(), seed); }
std::uint64_t Random::Seed() { return StreamState().seed; }

std::uint64_t Random::NextBits() {
    auto& s = StreamState().s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

double Random::Unit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Taken in 64 bits, so INT_MIN to INT_MAX cannot overflow. Range(1, 4) has span 3 and gives 1,
    // 2 or 3.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

// 24 bits divided by 2^24 - 1, so the top draw is exactly 1.
float Random::Value() { return static_cast<float>(static_cast<double>(NextBits() >> 40) / 16777215.0); }

glm::vec2 Random::InsideUnitCircle() {
    const double angle = Unit() * 6.283185307179586;
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    const double radius = std::sqrt(Unit());
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

glm::vec3 Random::OnUnitSphere() {
    const double z = Unit() * 2.0 - 1.0;
    const double angle = Unit() * 6.283185307179586;
    const double r = std::sqrt(1.0 - z * z);
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), static_cast<float>(z)};
}

glm::vec3 Random::InsideUnitSphere() { return OnUnitSphere() * static_cast<float>(std::cbrt(Unit())); }

} // namespace engine
