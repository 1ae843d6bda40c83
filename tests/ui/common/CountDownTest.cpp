#include <gtest/gtest.h>

#include "support/RunningGame.h"
#include "ui/common/CountDown.h"

namespace {

class CountDown : public support::RunningGame {};

// The game's clock stands at 20:00 on 2 June in the services' time.
TEST_F(CountDown, TwoDigitsOfHoursCountDownAndALongerTimeReadsAsItsEnd) {
    const struct {
        std::int64_t seconds;
        const char* shown;
    } cases[] = {
        {-5, "Time left: 00:00:00"},
        {74 * 3600 + 61, "Time left: 74:01:01"},
        {100 * 3600 - 1, "Time left: 99:59:59"},
        {100 * 3600, "Ends 06/07,00:00"},
        {28 * 24 * 3600, "Ends 06/30,20:00"},
        {INT32_MAX, "Ends 06/20,23:14"},
    };
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(timeLeftText(seconds), shown) << seconds;
}

}  // namespace
