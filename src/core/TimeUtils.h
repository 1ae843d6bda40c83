#pragma once

#include <cstdint>
#include <string>

// Timestamps are seconds since 1970. Three zones are in use: UTC, the device's, and the services' UTC+8.

inline constexpr std::int64_t kSecondsPerMinute = 60, kSecondsPerHour = 3'600, kSecondsPerDay = 86'400;
/// How far east of UTC the services' zone lies.
inline constexpr std::int64_t kServiceZoneOffset = 8 * kSecondsPerHour;

/// A count of seconds in whole days, hours, minutes and seconds; each part has the sign of the count.
struct TimeSpan {
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
};
constexpr TimeSpan splitSeconds(std::int64_t seconds) {
    const std::int64_t inDay = seconds % kSecondsPerDay, inHour = inDay % kSecondsPerHour;
    return {seconds / kSecondsPerDay, inDay / kSecondsPerHour, inHour / kSecondsPerMinute, inHour % kSecondsPerMinute};
}

/// How often a purchase limit starts again.
enum CycleType : int { kDailyCycle = 1, kWeeklyCycle = 2, kMonthlyCycle = 3 };

enum TimeTextMode : int { kDateAndTime = 0, kMonthDayAndTime = 1, kTimeOfDay = 2 };

/// strftime in UTC.
std::string TimetFormatStr(std::int64_t timestamp, const char* format);
/// As in "1970-01-01T00:00:00.000Z".
std::string TimeT2UTCChar(std::int64_t timestamp);

/// Scans year, month, day, hour, minute and second, and takes them as the device's local time whatever
/// zone the text names. Missing time fields are 0; without a whole date the result is 0.
std::int64_t StringFormatToDatetime(const std::string& text, const char* format);
std::int64_t StringToDatetime(const std::string& text);

/// When the cycle that starts at the timestamp ends; the timestamp itself for an unknown type.
std::int64_t nextCycleTimet(std::int64_t timestamp, int type);

/// The time in UTC+8 whatever the device's zone, by `TimeTextMode`; empty for an unknown mode. The services' time
/// texts (the mall's, the activities' begin and end) all come from here.
std::string timetToTimeString2(std::int64_t timestamp, int mode);
/// The same in a zone `zoneOffset` seconds east of UTC.
std::string timetToTimeString2(std::int64_t timestamp, int mode, std::int64_t zoneOffset);
/// The same in the device's zone, as the player's own saves show their times.
std::string localTimeString(std::int64_t timestamp, int mode);
/// The first, by the name that the activities' pages use.
inline std::string TimestampToTimeString3(std::int64_t timestamp, int mode) {
    return timetToTimeString2(timestamp, mode);
}
/// strftime in UTC+8 whatever the device's zone.
std::string serviceTimeText(std::int64_t timestamp, const char* format);

/// "hh:mm:ss" of a count-down; the hours grow past two digits. A count-down that has passed reads 00:00:00.
std::string countDownText(std::int32_t seconds);

std::int64_t getCurrentTimeByMs();

/// The localised local time that save slots show, at most 31 bytes.
std::string getTimeString();
/// The local time as 14 digits, year first.
std::string GetNewTimeString();
/// The same, and the zone's offset from UTC after it, such as "20250602200000+0800": a moment, wherever it is read.
std::string momentText();
/// The moment of `momentText`, in seconds since 1970; a text of 14 digits alone is taken as the local time here and
/// now. 0 when the text is neither.
std::int64_t momentOf(const std::string& text);

/// A stopwatch in milliseconds that writes to the log.
class DebugPerformance {
public:
    DebugPerformance() = delete;

    static std::int64_t getCurrentTick() { return getCurrentTimeByMs(); }
    static void setCurrentTick() { tick = getCurrentTick(); }
    static void setTickValue(std::int64_t milliseconds) { tick = milliseconds; }
    static void printOffsetTick(const char* label);
    static void printOffsetTickAndSet(const char* label);

private:
    static inline std::int64_t tick = 0;
};
