#include <gmock/gmock.h>
#include <ostream>

#include "ServiceFixture.h"
#include "core/SampleDates.h"
#include "support/PatientClient.h"

using service::Json;
using support::ServiceFixture;
using testing::ElementsAre;

namespace {

constexpr int64_t kDay = 86'400, kWeek = 7 * kDay, kMillis = 1000;
// The seeded runs' clock is noon UTC on Monday 2 June 2025; 82 weeks on is Monday 28 December 2026.
constexpr int64_t kSeeded = 1'748'865'600, kLaterMonday = kSeeded + 82 * kWeek;
constexpr int64_t kTuesday29December2026 = 1'798'545'600;

/// What the sample's events leave of themselves at the seeded clock, in seconds: the towers and the boss end at
/// 22 June 2025 23:59:59 China time, the funds at 30 June, the fairs at 22 June 22:00, the decisive battle on
/// 5 June at 22:00.
constexpr int64_t kTowersLeft = 20 * kDay + 14'399, kFundsLeft = 28 * kDay + 14'399;
constexpr int64_t kFairsLeft = 1'750'600'800 - kSeeded, kDecisiveLeft = 1'749'132'000 - kSeeded;

struct Start {
    const char* name;
    int64_t clock;
    int64_t intoTheWeek;  ///< How much later in its week than the seeded clock.
};

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const Start& c, std::ostream* out) {
    *out << c.name;
}

class EventDates : public ServiceFixture, public testing::WithParamInterface<Start> {
protected:
    EventDates() : ServiceFixture(GetParam().clock) {}

    /// What is left of each live event, by the service's answers.
    struct Left {
        std::vector<int64_t> towers;
        int64_t tower = -1, boss = -1, decisive = -1, funds = -1;
        std::vector<int64_t> fairs;
    };
    Left left() {
        Left seen;
        const Json towers = postCodedForm("/getTower", {}).body["message"]["tower"]["towerIDs"];
        for (const Json& id : towers) seen.towers.push_back(id.get<int64_t>());
        const Json tower = postCodedForm("/getTowerInfo", {{"towerID", "1"}}).body["message"]["tower"];
        seen.tower = tower.value("countdown", int64_t{-1000}) / kMillis;
        const Json boss = postCodedForm("/getMwWorldBoss", {}).body["message"]["worldboss"];
        if (boss.is_object()) seen.boss = boss.value("countdown", int64_t{-1000}) / kMillis;
        const Json decisive = postCodedForm("/getBossBattle", {}).body["message"]["juezhan"]["bossBattleInfo"];
        if (decisive.is_object()) seen.decisive = decisive.value("countdown", int64_t{-1000}) / kMillis;
        const Json funds = postCodedForm("/getActivityWelfare", {}).body["message"]["activity"]["activityObj"];
        for (const Json& fund : funds) seen.funds = fund.value("countdown", int64_t{-1000}) / kMillis;
        const Json fairs = postCodedForm("/siexchange/getActivitiesAndCond", {}).body["list"];
        for (const Json& fair : fairs)
            if (fair.value("beginTime", int64_t{0}) <= now)
                seen.fairs.push_back(fair.value("endTime", int64_t{0}) - now);
        return seen;
    }
};

}  // namespace

TEST_P(EventDates, TheSamplesEventsAreLiveWithTheSeededCountDownsOnAnyLaterWeek) {
    const int64_t lag = GetParam().intoTheWeek;
    const Left seen = left();
    EXPECT_THAT(seen.towers, ElementsAre(1, 2, 4, 5)) << "the third tower's season stays over";
    EXPECT_EQ(seen.tower, kTowersLeft - lag);
    EXPECT_EQ(seen.boss, kTowersLeft - lag);
    EXPECT_EQ(seen.decisive, kDecisiveLeft - lag);
    EXPECT_EQ(seen.funds, kFundsLeft - lag);
    EXPECT_THAT(seen.fairs, ElementsAre(kFairsLeft - lag, kFairsLeft - lag));

    // An event past its end is not offered: the dates stay those of the start, whatever the clock does after.
    now += kFundsLeft - lag + 1;
    const Left after = left();
    EXPECT_THAT(after.towers, ElementsAre()) << "every season is over";
    EXPECT_EQ(after.boss, -1);
    EXPECT_EQ(after.decisive, -1);
    EXPECT_TRUE(after.fairs.empty());
}

INSTANTIATE_TEST_SUITE_P(Clocks, EventDates,
                         testing::Values(Start{"Seeded", kSeeded, 0}, Start{"AMondayLater", kLaterMonday, 0},
                                         Start{"Today", kTuesday29December2026, kDay},
                                         Start{"EarlyOnAMondayInChina", kLaterMonday - 17 * 3600, -17 * 3600}),
                         [](const auto& start) { return std::string(start.param.name); });

class StartedToday : public ServiceFixture {
protected:
    StartedToday() : ServiceFixture(kTuesday29December2026) {}

    int64_t fundsLeft() {
        int64_t left = -1;
        const Json funds = postCodedForm("/getActivityWelfare", {}).body["message"]["activity"]["activityObj"];
        for (const Json& fund : funds) left = fund.value("countdown", int64_t{-1000}) / kMillis;
        return left;
    }
};

// What the service keeps of an event holds to the dates that it first moved them by: a restart a week later moves
// nothing, so a fund's end, and the period that a recharge total sums, are those of the first start.
TEST_F(StartedToday, ARestartOnALaterWeekKeepsTheFirstStartsDates) {
    EXPECT_EQ(fundsLeft(), kFundsLeft - kDay);
    service.stop();
    now += kWeek + 3600;
    ASSERT_TRUE(service.start());
    client = std::make_unique<httplib::Client>(service.address());
    support::waitForEveryAnswer(*client);
    EXPECT_EQ(fundsLeft(), kFundsLeft - kDay - kWeek - 3600);
}

TEST(SampleDates, TheWeeksAreThoseSinceTheSamplesWeekAndEachFormMovesByThem) {
    EXPECT_EQ(sample_dates::weeksFor(kSeeded), 0);
    EXPECT_EQ(sample_dates::weeksFor(sample_dates::kAnchorWeek - 1), 0) << "never back";
    // A week starts at midnight in China, eight hours before midnight UTC.
    EXPECT_EQ(sample_dates::weeksFor(kLaterMonday - 20 * 3600 - 1), 81);
    EXPECT_EQ(sample_dates::weeksFor(kLaterMonday - 20 * 3600), 82);
    EXPECT_EQ(sample_dates::weeksFor(kTuesday29December2026), 82);

    Json rows = Json::parse(R"([
        {"payBegin": "2025-06-01 00:00:00", "payEnd": "2025-06-30 23:59:59", "rewardEnd": ""},
        {"payBegin": "2025-01-01 00:00:00", "payEnd": "2030-12-31 23:59:59"},
        {"payBegin": "2025-06-01", "payEnd": "2025-06-30 23:59:59"}])");
    sample_dates::moveTable("pay_activities", rows, 82);
    EXPECT_EQ(rows[0], Json::parse(R"({"payBegin": "2026-12-27 00:00:00", "payEnd": "2027-01-25 23:59:59",
                                       "rewardEnd": ""})"));
    EXPECT_EQ(rows[1]["payBegin"], "2025-01-01 00:00:00") << "a row that runs for years stays";
    EXPECT_EQ(rows[2]["payEnd"], "2025-06-30 23:59:59") << "a row with a date that does not read stays";

    Json fairs = Json::parse(R"([{"beginTime": 1748188800, "endTime": 1750600800}])");
    sample_dates::moveTable("credits_exchange", fairs, 2);
    EXPECT_EQ(fairs[0]["endTime"], 1750600800 + 2 * kWeek);
    Json battles = Json::parse(R"([{"startTime": 1748188800000, "endTime": 1749132000000}])");
    sample_dates::moveTable("challenge_decisive", battles, 1);
    EXPECT_EQ(battles[0]["startTime"], (1748188800 + kWeek) * kMillis);
    Json other = battles;
    sample_dates::moveTable("mails", other, 5);
    EXPECT_EQ(other, battles) << "a table that is not dated stays";

    std::string start = "2025-05-26 00:00:00", end = "2025-06-22 23:59:59";
    sample_dates::moveTexts({&start, &end}, 82);
    EXPECT_EQ(start, "2026-12-21 00:00:00");
    EXPECT_EQ(end, "2027-01-17 23:59:59");
}

namespace {

/// The clock of the fixture stands at 20:00 in China.
class SignInDays : public ServiceFixture {
protected:
    int64_t daysLeft() { return postPlayerForm("/sign/getNewBieStatus", {}).body.value("remainDays", int64_t{-1}); }
    bool claim() { return postPlayerForm("/sign/newBieGetAward", {}).body.value("code", 0) == 1; }
};

}  // namespace

// The newcomer's seven days count today among those left, claimed or not, and one fewer once China's day has turned.
TEST_F(SignInDays, TheDaysLeftChangeWithChinasDayAndNotWithAClaim) {
    EXPECT_EQ(daysLeft(), 7);
    ASSERT_TRUE(claim());
    EXPECT_EQ(daysLeft(), 7) << "the same evening";
    now += 3 * 3600 + 59 * 60;
    EXPECT_EQ(daysLeft(), 7) << "at 23:59";
    now += 60;
    EXPECT_EQ(daysLeft(), 6) << "at midnight";
    now += 12 * 3600;
    EXPECT_EQ(daysLeft(), 6) << "at noon, before the claim";
    ASSERT_TRUE(claim());
    EXPECT_EQ(daysLeft(), 6) << "and after it";
}
