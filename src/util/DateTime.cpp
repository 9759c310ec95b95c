/*
 * Converts between tick counts, calendar fields, UTC or local time and the packed save form.
 * Calendar work goes through a day number where 0 is 1 January of year 1, with DaysFromCivil and
 * CivilFromDays as inverses. Zone changes rest on LocalOffsetAtUtc, which expects a UTC instant,
 * so code starting from a local reading has to find the offset in two steps. Results pass through
 * the clamping constructor, except in FromTicks and FromBinary, which reject bad ticks.
 */
#include "util/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace game {
namespace {

constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kUtcFlag = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;
// 2^62, one more than the tick bits can hold; ToBinary adds it to a negative count and FromBinary
// takes it off again.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// Days from 0001-01-01 to the civil date (Howard Hinnant's algorithm, shifted).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: April is month 1 in this count, and (153 * 1 + 2) / 5 gives the 31 days
    // of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162; // 1970 epoch -> year 1
}

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil: it splits the day number into 400-year eras of 146097 days, then
// finds the March-based year, month and day.
Civil CivilFromDays(std::int64_t daysSinceYear1) {
    const std::int64_t z = daysSinceYear1 - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 close the March-based year, so their calendar year is one higher.
    return Civil{static_cast<int>(y + (m <= 2)), m, d};
}

// Rounds down where plain division rounds toward zero: -1 / 10 gives -1, not 0. Instants before
// 1970 need this to land in the right second.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromDate(int year, int month, int day, int hour, int minute, int second,
                                           DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The check above sets no upper limit on the day. 30 February 2023 comes back as 2 March, and
    // 2 differs from 30; a day above 31 can never match.
    if (CivilFromDays(days).day != static_cast<unsigned>(day)) return std::nullopt; // 30 February rolls over
    const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(secs * TicksPerSecond, kind);
}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime(UnixEpochTicks + since / 100, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

// The constructor keeps ticks_ from going negative, so plain division yields whole days here and
// in the getters below.
int DateTime::Year() const { return CivilFromDays(ticks_ / TicksPerDay).year; }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(ticks_ / TicksPerDay).month); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(ticks_ / TicksPerDay).day); }
int DateTime::Hour() const { return static_cast<int>(ticks_ / (3600 * TicksPerSecond) % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / (60 * TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
int DateTime::DayOfYear() const {
    const std::int64_t days = ticks_ / TicksPerDay;
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

// Rounds to the nearest tick and keeps the kind; a step back past year 1 stops at tick 0.
DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(ticks_ + static_cast<std::int64_t>(std::llround(seconds * TicksPerSecond)), kind_);
}

// Positive east of UTC: two hours ahead gives 7200 * TicksPerSecond. If the system cannot convert
// the time, the offset is 0.
std::int64_t DateTime::LocalOffsetAtUtc(std::int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - UnixEpochTicks, TicksPerSecond));
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset that applies at this local time: guess with the offset at the same
    // reading as UTC, then correct once (enough across a daylight-saving change).
    const std::int64_t first = LocalOffsetAtUtc(ticks_);
    // Example with UTC-5 turning to UTC-4 at 07:00 UTC: local 03:30 first gets -5, which points to
    // 08:30 UTC, where -4 applies, so the result is 07:30 UTC.
    const std::int64_t offset = LocalOffsetAtUtc(ticks_ - first);
    return DateTime(ticks_ - offset, DateTimeKind::Utc);
}

// An Unspecified date is read as UTC here, whereas ToUniversalTime reads it as local.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ticks_ + LocalOffsetAtUtc(ticks_), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    if (kind_ == DateTimeKind::Local) {
        // The same two-step offset as ToUniversalTime, but on raw ticks, because its constructor
        // would clamp a negative result to 0.
        const std::int64_t offset = LocalOffsetAtUtc(ticks_ - LocalOffsetAtUtc(ticks_));
        std::int64_t stored = ticks_ - offset;
        // An instant before year 1 in UTC wraps within the 62 tick bits, as older saves do.
        if (stored < 0) stored += kTicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kLocalFlag);
    }
    const std::uint64_t flag = kind_ == DateTimeKind::Utc ? kUtcFlag : 0;
    // MaxTicks is below 2^62, so the flag never overlaps the tick bits.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | flag);
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kLocalFlag) != 0) {
        // Ticks within a day of 2^62 lie far above MaxTicks, so they can only stand for a negative
        // count that ToBinary wrapped.
        if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
        const std::int64_t clampedUtc = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
        ticks += LocalOffsetAtUtc(clampedUtc);
        // The zone may differ from the one at saving: a stored -2 h with an offset of +1 h gives
        // -1 h, which becomes 23:00 on the first day.
        if (ticks < 0) ticks += TicksPerDay;
        return FromTicks(ticks, DateTimeKind::Local);
    }
    // The local bit is tested first, so data with both flags set is read as local.
    return FromTicks(ticks, (bits & kUtcFlag) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

} // namespace game
