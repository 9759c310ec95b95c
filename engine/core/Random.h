#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The game's one random stream. Seeded once per run (--seed), so two runs with the
// same seed and the same input play out the same.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed();
    // min inclusive, max exclusive; returns min when the range is empty.
    static int Range(int min, int max);
    // Both ends inclusive.
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();
    // Uniform in [0, 1): for draws that must never reach the top.
    static double Unit();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static std::uint64_t NextBits();
};

} // namespace engine
