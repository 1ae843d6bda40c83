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
    const std::int64_t end = engine::Clock::nowSeconds() + seconds;
    return checkedFormat(LL("jieshushijians"), KQDa::timestampToTimeString2(end, KQDa::kMonthDayAndTime));
}
