#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "util/DateTime.h"

namespace game {

// The game's one way of writing amounts (12K, 1,234M), range mapping and small maths.
class MathUtils {
public:
    // "0" .. "999", built once: labels that change every frame reuse these texts.
    static const std::array<std::string, 1000>& STRING_NUMBERS();

    // Compact currency text: below 10,000 grouped in full; then thousands ("12K",
    // "2,345K") and millions ("15M", "1,234M"), always truncated, never rounded up.
    static std::string FormatNumber(std::int64_t num);
    static std::string FormatNumber(int num) { return FormatNumber(static_cast<std::int64_t>(num)); }

    // Counts a label from start to end over duration seconds of game time; the first
    // frame shows the start value and the last the exact end value. Run it with
    // component->StartRoutine(...); setLabel receives preString + the amount.
    static engine::Routine MoneyCounter(std::int64_t startMoneyValue, std::int64_t endMoneyValue,
                                        std::function<void(const std::string&)> setLabel, float duration,
                                        std::string preString);

    // Linear, not clamped, in single precision.
    static float Map(float x, float in_min, float in_max, float out_min, float out_max) {
        return (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
    }

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            const int j = engine::Random::Range(i, count);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

    // Standard subtractive numerals; 0 is the empty text. Throws std::out_of_range
    // outside 0..3999.
    static std::string ToRoman(int number);
    // i >= 0.
    static std::string GetStringNumber(int i);
    static glm::vec2 PosAtCircle(glm::vec2 center, float radius, float angle);
    static float ClampAngle(float angle, float min, float max);
    // Non-negative for positive m; m must not be 0.
    static int Mod(int x, int m) { return ((x % m) + m) % m; }
    static float Mod(float x, float m);
    static glm::vec3 RandomWanderPoint(const glm::vec3& pos, float radius);
    // Seconds from 1970-01-01 00:00, reading the date as it is (no time-zone change).
    static double DateTimeToUnixTimestamp(const DateTime& dateTime) {
        return static_cast<double>(dateTime.Ticks() - DateTime::UnixEpochTicks) /
               static_cast<double>(DateTime::TicksPerSecond);
    }
};

} // namespace game
