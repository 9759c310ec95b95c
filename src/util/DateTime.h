#pragma once
#include <cstdint>
#include <optional>

namespace game {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day in 100 ns ticks since 00:00 on 1 January of year 1
// (proleptic Gregorian), with a kind saying whether it is UTC, the device's local
// time or unspecified. The saved game keeps dates in the packed form of ToBinary,
// which older saves already hold: keep it bit for bit.
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    // Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks] are clamped; use FromTicks to reject them instead.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind);
    // Empty for a date that does not exist (month 13, 30 February, year 0...).
    static std::optional<DateTime> FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                                            int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    static DateTime Now(); // the device's local time

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

    DateTime AddSeconds(double seconds) const;
    // Seconds from other to this, on the raw tick counts (kinds are not converted).
    double SecondsSince(const DateTime& other) const {
        return static_cast<double>(ticks_ - other.ticks_) / static_cast<double>(TicksPerSecond);
    }

    // Unspecified dates count as local, as the phone runtime does.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The packed 64-bit form: bits 0..61 ticks, bit 62 UTC, bit 63 local (a local
    // date is packed as the UTC instant's ticks). FromBinary is empty for bits that
    // decode to no valid date.
    std::int64_t ToBinary() const;
    static std::optional<DateTime> FromBinary(std::int64_t data);

    // The device's offset from UTC, in ticks, at the given UTC instant.
    static std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);

    bool operator==(const DateTime& other) const = default;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace game
