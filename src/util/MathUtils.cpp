/*
 * Turns numbers into display text and does small angle and position maths. FormatNumber picks the
 * unit and leaves the commas to Grouped, and MoneyCounter calls it for each step of a running
 * label. Apart from that routine, which waits on frames, and the random point, results depend on
 * the arguments alone.
 */
#include "util/MathUtils.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"

namespace game {
namespace {

// "#,0": the decimal text grouped by thousands with ',' (the invariant separator:
// the same text on every device, like the rest of the interface).
std::string Grouped(std::int64_t n) {
    const bool negative = n < 0;
    // Through unsigned so the most negative value has a magnitude too.
    std::uint64_t magnitude = negative ? 0ull - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 has lead 1, so
        // commas precede indexes 1 and 4, giving 1,234,567.
        if (i != 0 && (i % 3) == lead % 3) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

} // namespace

const std::array<std::string, 1000>& MathUtils::STRING_NUMBERS() {
    static const std::array<std::string, 1000> table = [] {
        std::array<std::string, 1000> t;
        for (int i = 0; i < 1000; ++i) t[static_cast<std::size_t>(i)] = std::to_string(i);
        return t;
    }();
    return table;
}

// The tests run from the largest limit down, each relying on those above having failed. 99,999
// gives "99K" and 100,000 gives "100K"; negative amounts fail them all and are written in full.
std::string MathUtils::FormatNumber(std::int64_t n) {
    if (n >= 100'000'000) return Grouped(n / 1'000'000) + "M";
    if (n >= 10'000'000) return std::to_string(n / 1'000'000) + "M";
    if (n >= 100'000) return Grouped(n / 1'000) + "K";
    if (n >= 10'000) return std::to_string(n / 1'000) + "K";
    return Grouped(n);
}

// The text and callback are taken by value so that they live as long as the suspended routine. A
// duration of 0 or less skips the loop and sets just the end label.
engine::Routine MathUtils::MoneyCounter(std::int64_t startMoneyValue, std::int64_t endMoneyValue,
                                        std::function<void(const std::string&)> setLabel, float duration,
                                        std::string preString) {
    float timer = 0.0f;
    while (timer < duration) {
        const float t = timer / duration;
        const float blend = static_cast<float>(startMoneyValue) +
                            (static_cast<float>(endMoneyValue) - static_cast<float>(startMoneyValue)) * t;
        setLabel(preString + FormatNumber(static_cast<std::int64_t>(blend)));
        co_await engine::NextFrame();
        timer += engine::Time::DeltaTime();
    }
    // The blend is in float, which is inexact above 16,777,216, so the last label comes from the
    // integer itself.
    setLabel(preString + FormatNumber(endMoneyValue));
}

std::string MathUtils::ToRoman(int number) {
    if (number >= 4000 || number < 0) throw std::out_of_range("insert value betwheen 1 and 3999");
    // The order must stay descending, with the subtractive pairs in place: 1994 takes M, CM, XC
    // and IV in turn.
    static constexpr std::pair<int, const char*> kSteps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                             {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                             {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                             {1, "I"}};
    std::string out;
    for (const auto& [value, letters] : kSteps) {
        while (number >= value) {
            out += letters;
            number -= value;
        }
    }
    return out;
}

std::string MathUtils::GetStringNumber(int i) {
    if (i >= 0 && i <= 999) return STRING_NUMBERS()[static_cast<std::size_t>(i)];
    return std::to_string(i);
}

// The angle is in degrees from the positive x axis: 90 gives a point radius above the centre in y.
glm::vec2 MathUtils::PosAtCircle(glm::vec2 center, float radius, float angle) {
    const float a = angle * 0.017453292f;
    return center + radius * glm::vec2(std::cos(a), std::sin(a));
}

namespace {
// Signed shortest turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target) {
    // fmod keeps the sign of its input: from 350 to 10 it gives -340, which is lifted to 20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}
bool Inside(float a, float min, float max) { return a >= min && a <= max; }
} // namespace

// An angle outside the range is tried again one full turn away. With -45..45, 350 becomes -10 and
// is returned as such. If min is 0, or min is negative and max is not above 0, this is a plain
// clamp.
float MathUtils::ClampAngle(float angle, float min, float max) {
    if (min < 0 && max > 0 && !Inside(angle, min, max)) {
        angle -= 360.0f;
    } else if (min > 0 && !Inside(angle, min, max)) {
        angle += 360.0f;
    } else {
        return angle < min ? min : (angle > max ? max : angle);
    }
    if (Inside(angle, min, max)) return angle;
    // Still outside, so the limit with the shorter turn wins: 100 becomes -260, which is 145 from
    // -45 but 55 from 45, giving 45.
    return std::fabs(DeltaAngle(angle, min)) < std::fabs(DeltaAngle(angle, max)) ? min : max;
}

// The inner fmod may be negative; adding m lifts it and the outer one brings it back below m, so
// -30 with m 360 gives 330.
float MathUtils::Mod(float x, float m) { return std::fmod(std::fmod(x, m) + m, m); }

// Drops the height of a random point in the sphere, so the result stays level with pos.
glm::vec3 MathUtils::RandomWanderPoint(const glm::vec3& pos, float radius) {
    const glm::vec3 u = engine::Random::InsideUnitSphere();
    return pos + glm::vec3(u.x * radius, 0.0f, u.z * radius);
}

} // namespace game
