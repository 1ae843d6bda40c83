#include <gmock/gmock.h>

#include "ServiceFixture.h"

namespace {

using service::Json;

// The sample's offer 2 is sold for money.
constexpr int kMoneyOffer = 2;

class PopGifts : public support::ServiceFixture {
protected:
    std::string openLog() {
        const Answer opened = postSigned("/createUserPopGiftBuyLog", {{"gift_id", kMoneyOffer}});
        EXPECT_EQ(opened.body.value("status", 0), 1) << opened.text;
        return opened.body.value("_id", "");
    }
    int tie(const std::string& logId, const std::string& payId) {
        return postSigned("/updateUserPopGiftBuyLog", {{"status", 0}, {"_id", logId}, {"payID", payId}})
            .body.value("status", 0);
    }
    size_t logs() { return account().value("popGiftBuyLogs", Json::object()).size(); }
};

TEST_F(PopGifts, TheBuyLogsKeepTheLatestAttemptAndOneLogForEachOrder) {
    changeAccount([](Json& account) {
        account["orders"] = {{"T1n1", {{"price", 600}, {"paid", false}}}, {"T1n2", {{"price", 600}, {"paid", true}}}};
    });
    for (int attempt = 0; attempt < 50; ++attempt) openLog();
    EXPECT_EQ(logs(), 1u) << "the attempts that came to nothing";

    // An order that the account was never given is tied to nothing; each order is tied to one log.
    const std::string first = openLog();
    EXPECT_NE(tie(first, "T9n9"), 1);
    EXPECT_EQ(tie(first, "T1n1"), 1);
    const std::string second = openLog();
    EXPECT_NE(second, first);
    EXPECT_NE(tie(second, "T1n1"), 1);
    EXPECT_EQ(tie(second, "T1n2"), 1);
    for (int attempt = 0; attempt < 20; ++attempt) openLog();
    EXPECT_EQ(logs(), 3u);
    EXPECT_EQ(account()["popGiftBuyLogs"][first].value("payID", ""), "T1n1");

    // The paid order counts as the offer's purchase.
    const Answer count = postSigned("/checkUserPopGiftCount", {{"gift_id", kMoneyOffer}});
    EXPECT_EQ(count.body.value("user_buy_count", -1), 1) << count.text;
}

}  // namespace
