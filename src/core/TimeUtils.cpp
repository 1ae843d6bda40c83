/*
 * Converts between timestamps and text in UTC, the services' zone and the device's zone. For a
 * fixed zone the offset is added to the timestamp and the sum is read as if it were UTC, so the
 * device's zone plays no part; localtime_r and mktime are used where it should. momentText and
 * momentOf are a pair: the first writes the zone's offset so that the second can recover the same
 * moment on a device elsewhere.
 */
#include "core/TimeUtils.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"

namespace {

constexpr int kTmYearBase = 1900;

std::tm utcTime(std::time_t timestamp) {
    std::tm fields{};
    // A timestamp whose year does not fit into a tm yields zeroed fields, which print as the year
    // 1900.
    return gmtime_r(&timestamp, &fields) ? fields : std::tm{};
}

std::tm localNow() {
    const std::time_t now = engine::Clock::nowSeconds();
    std::tm fields{};
    localtime_r(&now, &fields);
    return fields;
}

std::string formatTime(const std::tm& fields, const char* format) {
    std::array<char, 64> text{};
    // strftime returns 0 when the text and its NUL do not fit, so an overlong result comes back
    // empty, not cut.
    return {text.data(), std::strftime(text.data(), text.size(), format, &fields)};
}

unsigned daysInMonth(const std::tm& fields) {
    using namespace std::chrono;
    // The calendar works out the month's last day, leap years included: February 2024 gives 29.
    return static_cast<unsigned>((year(fields.tm_year + kTmYearBase) / (fields.tm_mon + 1) / last).day());
}

}  // namespace

std::string TimetFormatStr(std::int64_t timestamp, const char* format) {
    return formatTime(utcTime(timestamp), format);
}
std::string TimeT2UTCChar(std::int64_t timestamp) {
    return TimetFormatStr(timestamp, "%FT%T.000Z");
}

std::int64_t StringFormatToDatetime(const std::string& text, const char* format) {
    constexpr int kDateFields = 3;
    std::tm fields{};
    // The format must ask for at most six ints, in this order, because sscanf writes through the
    // pointers without checking them.
    const int scanned = std::sscanf(text.c_str(), format, &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec);
    if (scanned < kDateFields) return 0;
    fields.tm_year -= kTmYearBase;
    fields.tm_mon -= 1;
    return std::mktime(&fields);
}

std::int64_t StringToDatetime(const std::string& text) {
    return StringFormatToDatetime(text, "%d-%02d-%02dT%02d:%02d:%02d.000Z");
}

std::int64_t nextCycleTimet(std::int64_t timestamp, int type) {
    switch (type) {
        case kDailyCycle: return timestamp + kSecondsPerDay;
        case kWeeklyCycle: return timestamp + 7 * kSecondsPerDay;
        case kMonthlyCycle: {
            // The zone offset stays in the result: a monthly cycle lasts its month and eight hours.
            const std::int64_t shifted = timestamp + kServiceZoneOffset;
            // The month is the one in the services' zone: 16:00 UTC on 31 January 2024 is already
            // 1 February there, so 29 days are added, not 31.
            return shifted + daysInMonth(utcTime(shifted)) * kSecondsPerDay;
        }
        default: return timestamp;
    }
}

std::string serviceTimeText(std::int64_t timestamp, const char* format) {
    return formatTime(utcTime(timestamp + kServiceZoneOffset), format);
}

std::string timetToTimeString2(std::int64_t timestamp, int mode) {
    return timetToTimeString2(timestamp, mode, kServiceZoneOffset);
}

namespace {

std::string textByMode(const std::tm& fields, int mode) {
    switch (mode) {
        case kDateAndTime: return formatTime(fields, "%Y-%m-%d %H:%M:%S");
        case kMonthDayAndTime:
            // The localised words are joined on outside the format, so strftime never interprets
            // them.
            return formatTime(fields, "%m") + LL("yue") + formatTime(fields, "%d") + LL("ri") +
                   formatTime(fields, "%H:%M");
        case kTimeOfDay: return formatTime(fields, "%H:%M : %S");
        default: return {};
    }
}

}  // namespace

std::string timetToTimeString2(std::int64_t timestamp, int mode, std::int64_t zoneOffset) {
    return textByMode(utcTime(timestamp + zoneOffset), mode);
}

std::string localTimeString(std::int64_t timestamp, int mode) {
    const std::time_t time = timestamp;
    std::tm fields{};
    // Unlike in utcTime, a time that cannot be converted gives an empty text.
    return localtime_r(&time, &fields) ? textByMode(fields, mode) : std::string();
}

std::string countDownText(std::int32_t seconds) {
    constexpr std::int32_t kSecondsPerHour = 60 * 60, kSecondsPerMinute = 60;
    // Clamping comes first, since the remainders of a negative count would be negative too. 3725
    // leaves 1 hour and a rest of 125, which reads 01:02:05.
    const std::int32_t left = std::max(seconds, 0);
    const std::int32_t rest = left % kSecondsPerHour;
    return checkedFormat("%02d:%02d:%02d", left / kSecondsPerHour, rest / kSecondsPerMinute, rest % kSecondsPerMinute);
}

std::int64_t getCurrentTimeByMs() {
    return engine::Clock::nowMillis();
}

std::string getTimeString() {
    constexpr std::size_t kMaxBytes = 31;
    const std::tm now = localNow();
    const std::string text = checkedFormat(LL("xitongshijian"), now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
    if (text.size() <= kMaxBytes) return text;

    // text[end] is the first byte to be dropped. If a three-byte character covers bytes 30 to 32,
    // byte 31 continues it, so the end moves back to 30 and the character goes as a whole.
    std::size_t end = kMaxBytes;
    while (end > 0 && (text[end] & 0xC0) == 0x80) --end;  // Not inside a character.
    return text.substr(0, end);
}

std::string GetNewTimeString() {
    return formatTime(localNow(), "%Y%m%d%H%M%S");
}

std::string momentText() {
    return formatTime(localNow(), "%Y%m%d%H%M%S%z");
}

std::int64_t momentOf(const std::string& text) {
    constexpr int kFields = 6, kTmYearBase = 1900, kSecondsPerMinute = 60, kMinutesPerHour = 60;
    std::tm fields{};
    char sign = 0;
    int hours = 0, minutes = 0;
    // The widths split the digits, which have no separators, and `read` tells the two forms apart:
    // 6 for the digits alone, 9 with a full offset. "20250602200000+0800" gives 2025, 6, 2, 20, 0,
    // 0, then '+', 8 and 0.
    const int read =
        std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d%c%2d%2d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &sign, &hours, &minutes);
    if (read < kFields) return 0;
    fields.tm_year -= kTmYearBase;
    fields.tm_mon -= 1;
    // An incomplete offset, or one with another sign, is ignored and the digits are read as local
    // time below.
    if (read == kFields + 3 && (sign == '+' || sign == '-')) {
        const std::int64_t offset = (hours * kMinutesPerHour + minutes) * kSecondsPerMinute;
        // A zone east of UTC is ahead of it, so its offset is taken off: 20:00 at +0800 less 28800
        // seconds is 12:00 UTC.
        return timegm(&fields) - (sign == '+' ? offset : -offset);
    }
    // Whether summer time held then is the zone's to say, so that a save of June in Berlin reads as the moment it was
    // made, not an hour later.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

// Measures from the last tick set, which all callers share; before any is set it is 0, and the log
// shows the whole clock value.
void DebugPerformance::printOffsetTick(const char* label) {
    engine::log::info("tick:{}={}", label, getCurrentTick() - tick);
}

// Logs before restarting, so successive calls time successive steps and leave out the logging
// itself.
void DebugPerformance::printOffsetTickAndSet(const char* label) {
    printOffsetTick(label);
    setCurrentTick();
}
