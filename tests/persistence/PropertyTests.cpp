/*
 * Checks how typed preference properties turn stored entries into values and back. Tests work from
 * both ends: they write through a property and inspect the raw entry with `prefs`, or plant a raw
 * entry and read it through the property. The properties at namespace scope and the Storage
 * members outlive a test, but their values come from the store that the fixture installs, so SetUp
 * must run before one is read or written. The table-driven suite also captures the log, and the
 * date suite switches the time zone of the whole process and puts it back.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include <climits>

#include "PrefsFixture.h"
#include "engine/core/Log.h"
#include "persistence/Property.h"
#include "persistence/Skin.h"
#include "persistence/Storage.h"

namespace {

using game::DateTime;
using game::DateTimeKind;

class Properties : public test::FreshStore {};

TEST_F(Properties, BoolIsTrueOnlyForAStoredOne) {
    // The default is true so that a false read below can only come from the stored value, not from
    // the fallback.
    game::BoolProperty flag("flag", true);
    EXPECT_TRUE(flag.Value()); // missing: the default
    flag.SetValue(false);
    // The fallback -1 tells a stored 0 from a missing entry, which an ordinary fallback of 0 would
    // hide.
    EXPECT_EQ(prefs->GetInt("flag", -1), 0);
    EXPECT_FALSE(flag.Value());
    flag.SetValue(true);
    EXPECT_EQ(prefs->GetInt("flag", -1), 1);
    // Only an exact 1 counts as true: 2 and -1 would be true under the C++ conversion from int,
    // yet read false here.
    for (int stored : {2, -1, 0}) {
        prefs->SetInt("flag", stored);
        EXPECT_FALSE(flag.Value()) << stored;
    }
    prefs->SetString("flag", "1"); // not an integer at all: the default
    EXPECT_TRUE(flag.Value());
}

TEST_F(Properties, IntReadsDefaultAndIncreasesInTwoSteps) {
    game::IntProperty count("count", 3);
    EXPECT_EQ(count.Value(), 3);
    // Increase starts from what Value() gives, so a missing entry counts as the default: 3 + (-5)
    // stores -2.
    count.Increase(-5);
    EXPECT_EQ(prefs->GetInt("count"), -2);
    EXPECT_EQ(count.Value(), -2);
}

TEST_F(Properties, LongIsDecimalTextAndMissingReadsZero) {
    // The default 77 is there to show that it goes unused: a 77 in the next check would mean that
    // the declared default had leaked through.
    game::LongProperty gems("gems", 77);
    EXPECT_EQ(gems.Value(), 0); // whatever the declared default
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // 5,000,000,000 does not fit in 32 bits, and the two extremes catch a conversion that negates
    // or accumulates past the 64-bit range.
    for (const Case& c : {Case{5'000'000'000LL, "5000000000"}, Case{-12, "-12"},
                          Case{INT64_MAX, "9223372036854775807"}, Case{INT64_MIN, "-9223372036854775808"}}) {
        gems.SetValue(c.value);
        EXPECT_EQ(prefs->GetString("gems"), c.text);
        EXPECT_EQ(gems.Value(), c.value);
    }
    gems.SetValue(10);
    // 10 + 4,000,000,000 passes the 32-bit limit, so both the amount and the sum have to stay
    // 64-bit.
    gems.Increase(4'000'000'000LL);
    EXPECT_EQ(gems.Value(), 4'000'000'010LL);
    // The whole text must be a plain decimal number: leading space, plus sign, trailing letters
    // and separators are rejected rather than skipped. 9223372036854775808 is one more than
    // INT64_MAX. Every one of these reads 0.
    for (const char* bad : {"", "abc", "12x", " 12", "+12", "9223372036854775808", "1,000"}) {
        prefs->SetString("gems", bad);
        EXPECT_EQ(gems.Value(), 0) << bad;
    }
}

// What a save written by another tool, an older build or a hand edit may hold, and
// what each property makes of it: 64-bit values whole where the property is 64-bit,
// a number outside the property's range clamped to it, anything that is not a
// number of the property's kind the default; each reported once on the log.
struct StoredCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Plants the raw entry straight in the store, bypassing the property, so it can hold types and
    // values that the property itself would not write.
    void (*store)(engine::PreferenceStore& prefs);
    // Reads through the property and widens to 64 bits, so that int, long and bool rows share one
    // type.
    std::int64_t (*read)();
    std::int64_t expected;
    // True means exactly one error line after two reads; false means none.
    bool reported;
};

// These sit at namespace scope because the table's lambdas are plain function pointers and cannot
// capture a local. The default 3 differs from 0 and from both ends of int, so a row shows whether
// a value was defaulted, clamped or zeroed.
game::IntProperty kCount("count", 3);
game::LongProperty kGems("gems", 0);
game::BoolProperty kFlag("flag", true);

// Values are picked so that a wrong conversion shows. (1LL << 40) + 5 has 5 in its low 32 bits, so
// truncation would read 5 where clamping reads INT_MAX. 1LL << 31 would turn negative in an int
// and then read 0 instead of the level maximum. The flag row is subtler: its low 32 bits are 1, so
// truncation would read true just as the default does, and only the expected report tells the two
// apart.
const StoredCase kStoredCases[] = {
    {"IntWithin", [](engine::PreferenceStore& p) { p.SetInt("count", -7); }, [] { return std::int64_t{kCount.Value()}; }, -7, false},
    {"IntPast32Bits", [](engine::PreferenceStore& p) { p.SetInt64("count", (1LL << 40) + 5); },
     [] { return std::int64_t{kCount.Value()}; }, INT_MAX, true},
    {"IntBelow32Bits", [](engine::PreferenceStore& p) { p.SetInt64("count", -(1LL << 40)); },
     [] { return std::int64_t{kCount.Value()}; }, INT_MIN, true},
    {"IntHoldingText", [](engine::PreferenceStore& p) { p.SetString("count", "12"); },
     [] { return std::int64_t{kCount.Value()}; }, 3, true},
    {"IntHoldingAFloat", [](engine::PreferenceStore& p) { p.SetFloat("count", 1e30f); },
     [] { return std::int64_t{kCount.Value()}; }, 3, true},
    {"LongAsText", [](engine::PreferenceStore& p) { p.SetString("gems", "1099511627781"); },
     [] { return kGems.Value(); }, (1LL << 40) + 5, false},
    {"LongAsAWholeInteger", [](engine::PreferenceStore& p) { p.SetInt64("gems", (1LL << 40) + 5); },
     [] { return kGems.Value(); }, (1LL << 40) + 5, false},
    {"LongTextPast64Bits", [](engine::PreferenceStore& p) { p.SetString("gems", "9223372036854775808"); },
     [] { return kGems.Value(); }, 0, true},
    {"LongHoldingAFloat", [](engine::PreferenceStore& p) { p.SetFloat("gems", 5.0f); },
     [] { return kGems.Value(); }, 0, true},
    {"BoolPast32Bits", [](engine::PreferenceStore& p) { p.SetInt64("flag", (1LL << 32) + 1); },
     [] { return std::int64_t{kFlag.Value()}; }, 1, true},
    {"LevelTotalNegative", [](engine::PreferenceStore& p) { p.SetInt("level_total", -5); },
     [] { return std::int64_t{game::Storage::LevelTotal.Value()}; }, 0, true},
    {"LevelTotal2To31", [](engine::PreferenceStore& p) { p.SetInt64("level_total", 1LL << 31); },
     [] { return std::int64_t{game::Storage::LevelTotal.Value()}; }, game::Storage::kMaxLevelTotal, true},
    {"LevelTotalIntMax", [](engine::PreferenceStore& p) { p.SetInt("level_total", INT_MAX); },
     [] { return std::int64_t{game::Storage::LevelTotal.Value()}; }, game::Storage::kMaxLevelTotal, true},
    {"LevelTotal1e300AsText", [](engine::PreferenceStore& p) { p.SetString("level_total", "1e300"); },
     [] { return std::int64_t{game::Storage::LevelTotal.Value()}; }, 0, true},
    {"LevelTotalAsAFloat", [](engine::PreferenceStore& p) { p.SetFloat("level_total", 1e30f); },
     [] { return std::int64_t{game::Storage::LevelTotal.Value()}; }, 0, true},
    // Every stored number reads inside the range its meaning allows.
    {"GemsNegative", [](engine::PreferenceStore& p) { p.SetString("currency_main", "-2148481159"); },
     [] { return game::Storage::CurrencyMain(); }, 0, true},
    {"GemsInt64Max", [](engine::PreferenceStore& p) { p.SetString("currency_main", "9223372036854775807"); },
     [] { return game::Storage::CurrencyMain(); }, game::Storage::kMaxGems, true},
    {"LifetimeGemsInt64Min", [](engine::PreferenceStore& p) { p.SetInt64("PlayerGemsCollectedTotal", INT64_MIN); },
     [] { return game::Storage::PlayerGemsCollectedTotal.Value(); }, 0, true},
    {"KeysIntMax", [](engine::PreferenceStore& p) { p.SetInt("keys", INT_MAX); },
     [] { return std::int64_t{game::Storage::Keys()}; }, game::Storage::kMaxKeys, true},
    {"BalloonUpgradeMinus100", [](engine::PreferenceStore& p) { p.SetInt("incremental_balloons", -100); },
     [] { return std::int64_t{game::Storage::IncrementalBalloons.Value()}; }, 0, true},
    {"SpeedUpgradeFortyMillion", [](engine::PreferenceStore& p) { p.SetInt("PassiveIncomeTotal", 40'000'000); },
     [] { return std::int64_t{game::Storage::PassiveIncomeTotal.Value()}; }, game::Storage::kMaxUpgradeLevel, true},
    {"RankIntMin", [](engine::PreferenceStore& p) { p.SetInt("WorldRankingsPosition", INT_MIN); },
     [] { return std::int64_t{game::Storage::WorldRankingsPosition.Value()}; }, 1, true},
    {"WorldProgressIntMax", [](engine::PreferenceStore& p) { p.SetInt("ABProgressionProgress", INT_MAX); },
     [] { return std::int64_t{game::Storage::ABProgressionProgress.Value()}; }, game::Storage::kWorldProgressRequired, true},
    {"BalloonTargetPastTheLooks", [](engine::PreferenceStore& p) { p.SetInt("NextBalloonIndexToUnlock", 40); },
     [] { return std::int64_t{game::Storage::NextBalloonIndexToUnlock.Value()}; }, game::Storage::kBalloonSkinCount - 1, true},
    {"SelectedHelmetNegative", [](engine::PreferenceStore& p) { p.SetInt("skin_selected_PLAYER_HELMET", -7); },
     [] { return std::int64_t{game::Storage::SkinHelmet.Selected()}; }, 0, true},
};

// The parameter comes in through WithParamInterface rather than TestWithParam, because FreshStore
// already derives from testing::Test and a second copy of that base would be ambiguous.
class StoredValues : public test::FreshStore, public ::testing::WithParamInterface<StoredCase> {
protected:
    void SetUp() override {
        FreshStore::SetUp();
        engine::Log::SetStderr(false);
        engine::Log::SetCapture(true);
        // Drops lines captured earlier, since the test counts errors and a leftover one would be
        // charged to this case.
        engine::Log::ClearCaptured();
    }
    void TearDown() override {
        engine::Log::SetCapture(false);
        FreshStore::TearDown();
    }
};

TEST_P(StoredValues, ReadWholeOrSaneAndAreReportedOnce) {
    GetParam().store(*prefs);
    EXPECT_EQ(GetParam().read(), GetParam().expected);
    // The repeated read must give the same value without adding a second report; the count below
    // covers both reads.
    EXPECT_EQ(GetParam().read(), GetParam().expected);
    std::size_t errors = 0;
    // Lines of other levels are ignored, so only errors decide the outcome.
    for (const auto& line : engine::Log::Captured()) errors += line.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, GetParam().reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredValues, ::testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counters and currencies are held at the ends of their range instead of wrapping.
TEST_F(Properties, IncreasesSaturate) {
    // One below the limit plus 5 would overflow a plain int addition, which is undefined behaviour
    // in C++; the result has to stop at INT_MAX.
    kCount.SetValue(INT_MAX - 1);
    kCount.Increase(5);
    EXPECT_EQ(kCount.Value(), INT_MAX);
    kCount.SetValue(INT_MIN + 1);
    kCount.Increase(-5);
    EXPECT_EQ(kCount.Value(), INT_MIN);

    kGems.SetValue(INT64_MAX - 1);
    kGems.Increase(1'000'000);
    EXPECT_EQ(kGems.Value(), INT64_MAX);
    kGems.SetValue(INT64_MIN + 1);
    kGems.Increase(-1'000'000);
    EXPECT_EQ(kGems.Value(), INT64_MIN);
    // With both operands at the maximum, the sum cannot even be formed in 64 bits, so the limit
    // must be detected without computing it first.
    EXPECT_EQ(game::SaturatingAdd(INT64_MAX, INT64_MAX), INT64_MAX);

    // Properties with a key per item follow the same rule as the single ones.
    game::DynamicIntProperty<int> perQuest("quest_", 0);
    perQuest.Set(1, INT_MAX);
    perQuest.Increase(1, 1);
    EXPECT_EQ(perQuest.Get(1), INT_MAX);

    // LevelTotal stops at the ends of its own range, not at those of int: one more than
    // kMaxLevelTotal stays there, and 0 - 3 stays 0.
    game::Storage::LevelTotal.SetValue(game::Storage::kMaxLevelTotal);
    game::Storage::LevelTotal.Increase(1);
    EXPECT_EQ(game::Storage::LevelTotal.Value(), game::Storage::kMaxLevelTotal);
    game::Storage::LevelTotal.SetValue(0);
    game::Storage::LevelTotal.Increase(-3);
    EXPECT_EQ(game::Storage::LevelTotal.Value(), 0);
}

// A stored text longer than the game ever writes reads cut to its limit, at a
// character's start; one inside the limit reads whole.
TEST_F(Properties, StoredTextsReadCutToTheirLimit) {
    struct Case {
        std::string stored;
        std::string read;
    };
    const std::string e = "\xC3\xA9"; // two bytes, one character
    std::string sixteenE, seventeenE;
    for (int i = 0; i < 16; ++i) sixteenE += e;
    seventeenE = sixteenE + e;
    // The limit counts characters, not bytes: sixteen two-byte characters are 32 bytes and read
    // whole, while seventeen (34 bytes) lose just the last one. A cut at 16 bytes would leave
    // eight. The megabyte of W shows that length alone does not send the value back to the
    // default.
    const Case cases[] = {
        {"YOU", "YOU"},
        {std::string(1 << 20, 'W'), std::string(16, 'W')},
        {seventeenE, sixteenE},
        {sixteenE, sixteenE},
    };
    for (const Case& c : cases) {
        prefs->SetString("PlayerNickname", c.stored);
        EXPECT_EQ(game::Storage::PlayerNickname.Value(), c.read) << c.stored.size() << " bytes stored";
    }
}

TEST_F(Properties, FloatAndStringRoundTrip) {
    game::FloatProperty f("f", 0.5f);
    game::StringProperty s("s", "YOU");
    EXPECT_EQ(f.Value(), 0.5f);
    EXPECT_EQ(s.Value(), "YOU");
    // -3.75, like the default 0.5, has an exact binary form, so comparing with == is sound here.
    f.SetValue(-3.75f);
    s.SetValue("Ana-Sofia");
    EXPECT_EQ(f.Value(), -3.75f);
    EXPECT_EQ(s.Value(), "Ana-Sofia");
}

// Properties are also built at namespace scope, before a fixture has installed its store, so
// construction must neither write the default nor need an entry.
TEST_F(Properties, ConstructionTouchesNothing) {
    game::IntProperty a("a", 1);
    game::DynamicIntProperty<int> b("b_", 1);
    EXPECT_TRUE(prefs->Entries().empty());
}

enum class Kind { FIRST_KIND, Second };
// Supplies the key text for Kind: FIRST_KIND under the prefix quest_ is stored as
// quest_FIRST_KIND, so changing this text changes the entry's key.
std::string_view EnumName(Kind k) { return k == Kind::FIRST_KIND ? "FIRST_KIND" : "Second"; }

TEST_F(Properties, DynamicKeysArePrefixAndKeyTextWithNoSeparator) {
    game::DynamicBoolProperty<int> unlocked("skin_unlocked_PLAYER_HELMET", false);
    // Assigning through the brackets writes the entry at once. The minus sign in the resulting key
    // belongs to the number -1 and is not a separator.
    unlocked[-1] = true;
    unlocked[3] = true;
    EXPECT_EQ(prefs->GetInt("skin_unlocked_PLAYER_HELMET-1", -9), 1);
    EXPECT_EQ(prefs->GetInt("skin_unlocked_PLAYER_HELMET3", -9), 1);
    EXPECT_TRUE(unlocked[3]);
    EXPECT_FALSE(unlocked[4]);

    game::DynamicIntProperty<Kind> quest("quest_", 0);
    // The first call starts from the missing entry's default, 0 + 2, and the second from the
    // stored 2, giving 5 under one key.
    quest.Increase(Kind::FIRST_KIND, 2);
    quest.Increase(Kind::FIRST_KIND, 3);
    EXPECT_EQ(prefs->GetInt("quest_FIRST_KIND"), 5);
    EXPECT_EQ(quest[Kind::Second], 0);

    // A pointer key uses the text it points to, not the address. A null pointer adds no text, so
    // its entry lands on the bare prefix.
    game::DynamicStringProperty<const std::string*> byRef("ref_", "none");
    const std::string name = "abc";
    byRef.Set(&name, "x");
    byRef.Set(nullptr, "bare");
    EXPECT_EQ(prefs->GetString("ref_abc"), "x");
    EXPECT_EQ(prefs->GetString("ref_"), "bare");

    game::DynamicIntProperty<game::SkinType> bySkin("sel_", 0);
    bySkin.Set(game::SkinType::BALLOON, 4);
    EXPECT_EQ(prefs->GetInt("sel_BALLOON"), 4);
}

TEST_F(Properties, DateTimeUnreadableTextReadsTheDefault) {
    // A date unlike DateTime(), so falling back to the declared default cannot be mistaken for
    // reading year 1.
    const DateTime fallback = *DateTime::FromDate(2020, 5, 6, 7, 8, 9, DateTimeKind::Utc);
    game::DateTimeProperty when("when", fallback);
    EXPECT_EQ(when.Value(), fallback);
    // Not a number, a fraction, one tick past the last date, out of 64-bit range.
    for (const char* bad : {"", "abc", "12.5", "3155378976000000000", "99999999999999999999"}) {
        prefs->SetString("when", bad);
        EXPECT_EQ(when.Value(), fallback) << bad;
    }
}

TEST_F(Properties, DateTimePackedFormIsTicksWithKindBits) {
    game::DateTimeProperty when("when", DateTime());
    EXPECT_EQ(when.Value(), DateTime()); // year 1, unspecified
    when.SetValue(DateTime());
    EXPECT_EQ(prefs->GetString("when"), "0");

    // The top two bits carry the kind and the lower 62 the ticks. The last tick of year 9999 is
    // about 3.16e18, below 2^62 (about 4.61e18), so the two never overlap. UTC sets bit 62.
    const DateTime utc = *DateTime::FromDate(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), 638'396'640'000'000'000LL);
    when.SetValue(utc);
    EXPECT_EQ(prefs->GetString("when"), std::to_string(638'396'640'000'000'000LL | (1LL << 62)));
    EXPECT_EQ(when.Value(), utc);

    // Without a kind argument both kind bits stay clear, so the stored text is the bare tick
    // count.
    const DateTime plain = *DateTime::FromDate(1999, 12, 31, 23, 59, 59);
    when.SetValue(plain);
    EXPECT_EQ(prefs->GetString("when"), std::to_string(plain.Ticks()));
    EXPECT_EQ(when.Value(), plain);
}

// Local dates are stored as the UTC instant with bit 63 set; reading adds the zone's
// offset back. Run in a zone with daylight saving so both offsets are exercised.
class LocalDates : public test::FreshStore {
protected:
    void SetUp() override {
        FreshStore::SetUp();
        const char* old = std::getenv("TZ");
        hadTz_ = old != nullptr;
        // The text is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (hadTz_) oldTz_ = old;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1); // New York rules, no zone files needed
        // The C library keeps the zone it last parsed; tzset makes it take up the new TZ.
        tzset();
    }
    void TearDown() override {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed rather than set to empty text.
        if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        FreshStore::TearDown();
    }
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(LocalDates, RoundTripIsTheSameInstant) {
    game::DateTimeProperty when("when", DateTime());
    struct Case {
        int month;
        int offsetHours; // UTC minus local
    };
    // One month on each side of the clock change: 12:30 local is 17:30 UTC in January and 16:30
    // UTC in July. A fixed offset would fail one of them.
    for (const Case c : {Case{1, 5}, Case{7, 4}}) {
        const DateTime local = *DateTime::FromDate(2024, c.month, 15, 12, 30, 0, DateTimeKind::Local);
        when.SetValue(local);
        // Ticks() of a local date counts wall-clock time, so the UTC instant is found by adding
        // the hours that the zone lies behind.
        const std::int64_t utcTicks = local.Ticks() + c.offsetHours * 3600LL * DateTime::TicksPerSecond;
        // The bit is set in unsigned arithmetic because 1 << 63 does not fit in a signed 64-bit
        // value; the cast back gives the negative number that is stored as text.
        const std::int64_t packed = static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | (1ULL << 63));
        EXPECT_EQ(prefs->GetString("when"), std::to_string(packed)) << "month " << c.month;
        EXPECT_EQ(prefs->GetString("when")[0], '-'); // bit 63: negative as signed text
        const DateTime back = when.Value();
        EXPECT_EQ(back.Kind(), DateTimeKind::Local);
        EXPECT_EQ(back.Ticks(), local.Ticks());
        EXPECT_EQ(back.ToUniversalTime().Ticks(), utcTicks);
    }
    const DateTime now = DateTime::Now();
    when.SetValue(now);
    EXPECT_EQ(when.Value(), now);
}

TEST_F(LocalDates, ALocalDateJustAfterYearOneWrapsLikeOlderSaves) {
    // 00:30 local in UTC+1 is before year 1 in UTC: the packed ticks wrap within
    // their 62 bits and must unwrap on reading.
    setenv("TZ", "CET-1", 1);
    // Replaces the zone chosen in SetUp for this test alone; TearDown restores the original. In
    // this notation the sign is reversed, so CET-1 lies one hour east of UTC.
    tzset();
    game::DateTimeProperty when("when", *DateTime::FromDate(2000, 1, 1));
    // 00:30 less one hour is 30 minutes before tick zero, or -18,000,000,000 ticks, stored as 2^62
    // minus that amount. Read without unwrapping, it would lie past the last date, and the default
    // of the year 2000 would expose the failure.
    const DateTime early = *DateTime::FromDate(1, 1, 1, 0, 30, 0, DateTimeKind::Local);
    when.SetValue(early);
    EXPECT_EQ(when.Value(), early);
}

} // namespace
