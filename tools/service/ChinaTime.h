#pragma once

#include <cstdint>
#include <ctime>

namespace service {

/// The service keeps China's clock, whatever the zone of the machine it runs on: a day, a week and a month of its
/// limits and activities begin at midnight in Beijing, eight hours ahead of UTC.
inline constexpr int64_t kChinaOffset = 8 * 3600;
inline constexpr int64_t kSecondsPerDay = 86'400;

/// The China day that holds the moment, counted from the epoch's.
constexpr int64_t chinaDayOf(int64_t moment) {
    return (moment + kChinaOffset) / kSecondsPerDay;
}

/// The moment at which a China day begins.
constexpr int64_t chinaDayStart(int64_t day) {
    return day * kSecondsPerDay - kChinaOffset;
}

/// The date and time of day in China at the moment.
inline std::tm chinaCalendar(int64_t moment) {
    const auto shifted = static_cast<std::time_t>(moment + kChinaOffset);
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    return parts;
}

}  // namespace service
