#include "ui/common/CountDown.h"

#include <algorithm>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/TimeUtils.h"
#include "net/KQDa.h"
#include "platform/engine/system/Clock.h"

namespace {

constexpr std::int64_t kLongestShown = 100 * kSecondsPerHour - 1;

}  // namespace

std::string timeLeftText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    if (seconds <= kLongestShown)
        return checkedFormat(LL("shengyushijians"), KQDa::timestampToTimeString2(seconds, KQDa::kDuration));
    // A count in whole seconds, measured a moment before it is read, lands a second either side of the end: the end
    // is the minute nearest to it, so that an end at 23:59:59 reads alike before and after the day turns.
    const std::int64_t end =
        (engine::Clock::nowSeconds() + seconds + kSecondsPerMinute / 2) / kSecondsPerMinute * kSecondsPerMinute;
    return checkedFormat(LL("jieshushijians"), KQDa::timestampToTimeString2(end, KQDa::kMonthDayAndTime));
}
