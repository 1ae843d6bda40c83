#include <gmock/gmock.h>

#include <functional>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"

namespace {

using service::Json;

class CallCosts : public support::ServiceFixture {
protected:
    static std::string kqForm(const Fields& fields) {
        const std::string text = formText(fields);
        return text + "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text);
    }
};

// Among many visitors, each with a number and an account, and many of them with achievements, the calls of the camp,
// the payments' check and the achievement screen read and compare what they answer from, not every account or every
// number that the service gave out.
TEST_F(CallCosts, EachCallReadsAndComparesWhatItAnswersFromAndNoMore) {
    constexpr int kVisitors = 20'000, kRanked = 100;
    service.withStore([&](service::Store& store) {
        for (int visitor = 0; visitor < kVisitors; ++visitor) {
            const std::string token = "visitor-" + std::to_string(visitor);
            Json account{{"createTime", now}, {"gold", 500}, {"playerID", 1'000'000 + visitor}};
            if (visitor % 4 == 0) account["achievements"] = {{"1", now}, {"2", now + visitor % 7}};
            if (visitor % 8 == 0) account["achievements"]["3"] = now;
            store.addAccount(token, account);
            store.entry("visitors", std::to_string(19'900'000'000LL + visitor)) = token;
        }
    });
    const struct {
        const char* name;
        std::function<Answer()> send;
        size_t mostRead;
    } calls[] = {
        {"the payment check",
         [&] {
             return post("/addiction_prevention/canPay",
                         kqForm({{"money", "6.000000"}, {"account", kToken}, {"package", kPackage}}));
         },
         1},
        {"the tower",
         [&] {
             return postCodedForm("/getTowerInfo", {{"towerID", "1"}});
         },
         1},
        {"the world boss", [&] { return postCodedForm("/getMwWorldBoss", {}); }, 1},
        {"the older world boss list", [&] { return postPlayerForm("/worldboss/list", {}); }, 1},
        {"the achievements' counts",
         [&] {
             return postSigned("/gameglobalachievement", {{"gamePackage", kPackage}});
         },
         1},
        {"the achievements' ranking",
         [&] {
             return postSigned("/rankinglist",
                               {{"gamePackage", kPackage}, {"mode", 0}, {"platform", "android"}, {"version", "1"}});
         },
         kRanked + 1},
        {"a profile by its id",
         [&] {
             return postSigned("/getprofile", {{"gamePlayerID", 1'000'004}});
         },
         2},
    };
    for (const auto& [name, send, mostRead] : calls) {
        SCOPED_TRACE(name);
        size_t readBefore = 0, comparedBefore = 0, read = 0, compared = 0;
        service.withStore([&](service::Store& store) {
            readBefore = store.accountRowsRead();
            comparedBefore = store.rowsCompared();
        });
        const Answer answer = send();
        service.withStore([&](service::Store& store) {
            read = store.accountRowsRead() - readBefore;
            compared = store.rowsCompared() - comparedBefore;
        });
        EXPECT_EQ(answer.status, 200) << answer.text;
        EXPECT_LE(read, mostRead);
        EXPECT_LE(compared, 8u);
        if (std::string(name) == "the achievements' ranking") {
            const Json& list = answer.body["data"];
            ASSERT_EQ(list.size(), size_t(kRanked));
            // The best first, and beside the sample's players the visitors with three achievements, before any with
            // two.
            for (size_t at = 1; at < list.size(); ++at)
                EXPECT_GE(list[at - 1].value("totalScore", 0), list[at].value("totalScore", 0));
            EXPECT_EQ(list.back().value("totalScore", 0), 30);
        }
    }
}

}  // namespace
