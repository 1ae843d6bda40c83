#include <gmock/gmock.h>

#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "platform/engine/system/Clock.h"
#include "support/RunningGame.h"
#include "ui/account/cloud/store/StoreModel.h"
#include "ui/common/CountDown.h"
#include "ui/events/leaderboards/RankNewViewImpl.h"
#include "ui/events/tower/TowerStageViewImpl.h"
#include "ui/events/world_boss/WorldBossData.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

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
        {100 * 3600, "Ends 06-07 00:00"},
        {28 * 24 * 3600, "Ends 06-30 20:00"},
        // An end at the last second of 30 June, counted a second early or late.
        {28 * 24 * 3600 + 4 * 3600 - 1, "Ends 07-01 00:00"},
        {28 * 24 * 3600 + 4 * 3600, "Ends 07-01 00:00"},
        {INT32_MAX, "Ends 06-20 23:14"},
    };
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(timeLeftText(seconds), shown) << seconds;
}

// Every date of the game reads year, month and day in that order, with hyphens; one without its year keeps the
// order, and the time follows after a blank. A count-down in days reads alike on each screen.
TEST_F(CountDown, DatesAndCountDownsInDaysHaveOneFormOnEveryScreen) {
    constexpr std::int64_t kSecond2June2025 = 1'748'865'600;  // 20:00 in the services' time
    EXPECT_EQ(timetToTimeString2(kSecond2June2025, kMonthDayAndTime), "06-02 20:00");
    EXPECT_THAT(storeTimeText(kSecond2June2025 * 1000), testing::MatchesRegex("06-0[23] [0-9]{2}:00"))
        << "a cloud save";
    EXPECT_EQ(TowerStageViewImpl::timeStampToString(kSecond2June2025), "2025-06-02");
    EXPECT_EQ(RankNewViewImpl::timeStampToString(kSecond2June2025), "2025-06-02 20:00");
    EXPECT_THAT(getTimeString(), testing::MatchesRegex("[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}"));

    constexpr std::int64_t kLeft = 2 * 86'400 + 5 * 3'600 + 9 * 60;
    EXPECT_EQ(WorldBossNewImpl::timeLeftText((kSecond2June2025 + kLeft) * 1000, kSecond2June2025), "2d 5h 9m");
    Json::Value bosses;
    bosses["status"] = 1;
    bosses["list"][0]["id"] = 1;
    bosses["list"][0]["end_time"] = static_cast<Json::Int64>(engine::Clock::nowSeconds() + kLeft);
    qvData->replies->worldBossList = bosses;
    WorldBossData older;
    older.setBossID(1);
    EXPECT_EQ(older.getLeftStr(), "2d 5h 9m") << "the older boss's count-down";
}

}  // namespace
