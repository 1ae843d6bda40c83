#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "ServiceFixture.h"

namespace {

using service::Json;

/// 23:30 in China on 2 June 2025, 15:30 UTC.
constexpr int64_t kLateEvening = 1'748'878'200;
constexpr int64_t kHour = 3600;

class DailyLimits : public support::ServiceFixture {
protected:
    DailyLimits() : ServiceFixture(kLateEvening) {}
};

// The rewarded starts of a stage, the devices of a day and the text-message codes each count China's day: the day
// turns at midnight in Beijing (16:00 UTC), not at midnight UTC (08:00 in China).
TEST_F(DailyLimits, EachTurnsOverAtMidnightInChina) {
    struct Limit {
        const char* name;
        int most;
        std::function<bool(int attempt)> use;
    };
    int devices = 0;
    const Limit limits[] = {
        {"rewarded starts of a stage", 2,
         [&](int) {
             return postSigned("/userstartgkinfo", {{"gkid", 6}, {"cycle", 1}, {"difficulty", 1}})
                        .body.value("status", 0) == 1;
         }},
        {"devices of a day", 3,
         [&](int) {
             const Answer checked =
                 post("/checkLoginDevice", playerForm({{"deviceID", "device-" + std::to_string(++devices)}}));
             return checked.body.value("isPass", false);
         }},
        {"text-message codes", 5,
         [&](int) { return post("/1.1/requestSmsCode", "mobilePhoneNumber=13800000000").status == 200; }},
    };
    for (const Limit& limit : limits) {
        now = kLateEvening;
        const auto useUp = [&](const char* when) {
            for (int attempt = 0; attempt < limit.most; ++attempt)
                EXPECT_TRUE(limit.use(attempt)) << limit.name << " " << when << ", attempt " << attempt;
            EXPECT_FALSE(limit.use(limit.most)) << limit.name << " " << when << ", past the limit";
        };
        useUp("at 23:30 in China");
        now += kHour;
        useUp("at 00:30 in China, the next day");
        now += 8 * kHour;
        EXPECT_FALSE(limit.use(limit.most)) << limit.name << " at 08:30 in China, past midnight UTC";
    }
}

}  // namespace
