/*
 * Checks the number, angle, random and counting helpers of MathUtils, mainly by tables of inputs
 * and expected results. Most cases are plain calls that share nothing. The shuffle test seeds the
 * engine's random state first, and the money counter test needs a World, because its routine
 * advances only as the world is stepped.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "util/MathUtils.h"

namespace {

using game::MathUtils;

// Non-negative numbers are written in full below 10,000, in K below 10,000,000 and in M from there
// on. The shortened part is cut, not rounded: 12999 gives 12K. Negative numbers in the table are
// grouped but not shortened, and INT64_MIN is there because its magnitude does not fit in an
// int64.
TEST(FormatNumber, CompactsByTheBandsOfTheTable) {
    const std::pair<std::int64_t, const char*> table[] = {
        {0, "0"},           {999, "999"},          {1000, "1,000"},        {9999, "9,999"},
        {10000, "10K"},     {12999, "12K"},        {99999, "99K"},         {100000, "100K"},
        {2345678, "2,345K"}, {9999999, "9,999K"},  {10000000, "10M"},      {15900000, "15M"},
        {99999999, "99M"},  {100000000, "100M"},   {1234567890, "1,234M"}, {9'000'000'000'000LL, "9,000,000M"},
        {-5, "-5"},         {-12345, "-12,345"},   {-1234567, "-1,234,567"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto [n, text] : table) EXPECT_EQ(MathUtils::FormatNumber(n), text) << n;
    EXPECT_EQ(MathUtils::FormatNumber(12999), "12K"); // the int overload
    EXPECT_EQ(MathUtils::FormatNumber(2147483647), "2,147M");
}

// Zero gives an empty string and does not throw, although the message names 1 as the lower end.
// 1994 goes through the subtractive pairs: M, CM, XC, IV.
TEST(ToRoman, StandardNumeralsAndItsRange) {
    const std::pair<int, const char*> table[] = {{0, ""},       {1, "I"},       {4, "IV"},   {9, "IX"},
                                                 {14, "XIV"},   {40, "XL"},     {90, "XC"},  {400, "CD"},
                                                 {1994, "MCMXCIV"}, {2024, "MMXXIV"}, {3999, "MMMCMXCIX"}};
    for (auto [n, text] : table) EXPECT_EQ(MathUtils::ToRoman(n), text) << n;
    // These values lie just outside the accepted range on either side. The exception is caught by
    // hand because its exact text is compared too, so a new wording must be changed here as well.
    for (int bad : {4000, -1}) {
        try {
            MathUtils::ToRoman(bad);
            ADD_FAILURE() << bad << " did not throw";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "insert value betwheen 1 and 3999");
        }
    }
}

// A range around zero tries the angle one turn lower, a positive range one turn higher. If that is
// still outside, the nearer end wins, measured round the circle: -160 to 60 is 220 degrees one way
// but 140 the other, so -60 at 100 degrees is nearer.
TEST(ClampAngle, WrapsThenClampsToTheNearerEnd) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case table[] = {
        {350, -60, 60, -10},  // wrapped into range
        {200, -60, 60, -60},  // -160 is 100 from -60 and 140 from 60
        {100, -60, 60, 60},   // -260 is 160 from 60 and 160 from -60: ties give max
        {30, -60, 60, 30},    // inside: unchanged
        {-70, -60, 60, -60},  // -430: 10 from -60
        {-10, 10, 80, 10},    // +360 gives 350, 20 from 10
        {100, 10, 80, 80},    // 460 is 20 from 80
        {5, -10, 0, 0},       // max not above 0: plain clamp
        {-20, -10, 0, -10},
    };
    for (const Case& c : table)
        EXPECT_FLOAT_EQ(MathUtils::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST(MathHelpers, MapModAndNumbers) {
    EXPECT_FLOAT_EQ(MathUtils::Map(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(MathUtils::Map(12, 0, 10, 0, 1), 1.2f); // not clamped
    EXPECT_FLOAT_EQ(MathUtils::Map(0.5f, 0, 1, 10, 0), 5);
    // The result takes the sign of the divisor, unlike the % operator, which would give -1 here.
    EXPECT_EQ(MathUtils::Mod(-1, 5), 4);
    EXPECT_EQ(MathUtils::Mod(7, 5), 2);
    EXPECT_EQ(MathUtils::Mod(-10, 5), 0);
    EXPECT_FLOAT_EQ(MathUtils::Mod(-1.5f, 5.0f), 3.5f);
    EXPECT_EQ(MathUtils::GetStringNumber(0), "0");
    EXPECT_EQ(MathUtils::GetStringNumber(999), "999");
    EXPECT_EQ(MathUtils::GetStringNumber(1000), "1000");
    // Addresses are compared, not text: both calls must hand out the same stored table.
    EXPECT_EQ(&MathUtils::STRING_NUMBERS()[42], &MathUtils::STRING_NUMBERS()[42]);
    // The angle is in degrees and turns from x towards y: 1 + 2 * cos 90 = 1 and 1 + 2 * sin 90 =
    // 3.
    const glm::vec2 p = MathUtils::PosAtCircle({1, 1}, 2, 90);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    const auto epoch = *game::DateTime::FromDate(1970, 1, 2);
    EXPECT_DOUBLE_EQ(MathUtils::DateTimeToUnixTimestamp(epoch), 86400.0);
}

TEST(MathHelpers, ShuffleKeepsEveryElementAndMovesThem) {
    // A fixed seed makes the order repeatable, so the check that the elements moved cannot fail by
    // chance.
    engine::Random::InitState(7);
    std::vector<int> v(50);
    for (int i = 0; i < 50; ++i) v[static_cast<std::size_t>(i)] = i;
    const std::vector<int> original = v;
    MathUtils::Shuffle(v);
    EXPECT_NE(v, original);
    // The original is already ascending, so sorting the result must bring it back exactly; a lost
    // or doubled element would show.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, original);
    std::vector<int> empty;
    MathUtils::Shuffle(empty);
    // The point keeps the height of the centre and lies within 2 of it in x and z. The small
    // excess allows for float rounding.
    const glm::vec3 w = MathUtils::RandomWanderPoint({1, 2, 3}, 2);
    EXPECT_FLOAT_EQ(w.y, 2);
    EXPECT_LE(glm::length(glm::vec2(w.x - 1, w.z - 3)), 2.0001f);
}

class Host : public engine::Behaviour<Host> {};

// A count of 0.5 s at 0.05 s per step takes about 10 frames; the 60 steps leave ample time to
// finish.
TEST(MoneyCounter, CountsFromStartAndEndsExactly) {
    engine::World world;
    Host* host = world.CreateObject("Label")->AddComponent<Host>();
    std::vector<std::string> shown;
    host->StartRoutine(MathUtils::MoneyCounter(
        0, 123'456'789, [&](const std::string& t) { shown.push_back(t); }, 0.5f, "+"));
    for (int i = 0; i < 60; ++i) world.Step(0.05f);
    // Stops the test before front and back are read from an empty list, and asks for at least one
    // value between the two ends.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "+0");
    EXPECT_EQ(shown.back(), "+123M");
    EXPECT_LE(shown.size(), 13u); // about duration / frame time, then it ends
    const std::size_t count = shown.size();
    world.Step(0.05f);
    EXPECT_EQ(shown.size(), count);
}

} // namespace
