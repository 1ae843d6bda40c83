#include <fmt/format.h>
#include <httplib.h>

#include <string>

#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SecondDevice.h"

namespace {

constexpr const char* kSilverCard = "1101";
/// The price of a Daily Elixirs and of a market chest, in fen.
constexpr int kSixYuan = 600;

/// A player who holds the silver month card for `days` days.
class CardRefusals : public support::RunningGame {
protected:
    explicit CardRefusals(const char* variant) : RunningGame(Setup{.variant = variant}) {}

    void holdSilver(int purchases) {
        service().withStore([&](service::Store& store) {
            for (auto& [token, account] : service::RowsForTests(store).accounts().items())
                account["purchases"][kSilverCard] = purchases;
        });
    }
    size_t checks() { return service().received("/checkuserbuymonthcard").size(); }
};

class RechargeCardRefusals : public CardRefusals {
protected:
    RechargeCardRefusals() : CardRefusals("modern") {}
    void openTheCards() {
        play("tap btn_chongZhi\nwait-for btn_yueKa\nwait 20\ntap btn_yueKa\nwait-for btn_yueKa1\nwait 20");
    }
};

class ScreenCardRefusals : public CardRefusals {
protected:
    ScreenCardRefusals() : CardRefusals("classic") {}
};

const std::string kFull = "A card holds at most 180 days";

// Six cards hold 180 days, the most: the button says so before any request, in both screens that sell the card, and a
// tap tells why. Five hold 150, and the card can still be extended.
TEST_F(RechargeCardRefusals, AFullCardSaysSoOnItsButton) {
    reachTheStoryMenu();
    holdSilver(6);
    openTheCards();
    const size_t before = checks();
    play("expect node btn_yueKa1/btn_buy text Full\ntap btn_yueKa1/btn_buy\nwait 5\nexpect text \"" + kFull +
         "\"\nexpect not view_yueKa_dieJiaGouMai");
    shot("month-card-full");
    EXPECT_EQ(checks(), before);
}

TEST_F(ScreenCardRefusals, AFullCardSaysSoOnItsButton) {
    reachTheStoryMenu();
    holdSilver(5);
    play("tap Button_yk\nwait-for card_1\nwait 10\nexpect node card_1/n4/n1 text Extend\ntap Button_yk");
    play("tap card_1/n4/n1\nwait-for n13\nwait 10\ntap n12\nwait 10\ntap n2\nwait 30");
    holdSilver(6);
    const size_t before = checks();
    play("tap Button_yk\nwait-for card_1\nwait 10\nexpect node card_1/n4/n1 text Full\ntap card_1/n4/n1\nwait 5");
    play("expect text \"" + kFull + "\"\nexpect not n13");
    shot("month-card-full-screen");
    EXPECT_EQ(checks(), before);
}

// The card shows 150 days, and another device extends it to the most meanwhile: the Extend that the service refuses
// brings the card's days as the service counts them, and the card reads Full, as it does on the other device.
TEST_F(RechargeCardRefusals, ACardFilledOnAnotherDeviceReadsFullOnceRefused) {
    reachTheStoryMenu();
    holdSilver(5);
    openTheCards();
    play("expect node btn_yueKa1/btn_buy text Extend\nexpect node btn_yueKa1 text 150");
    holdSilver(6);
    play("tap btn_yueKa1/btn_buy\nwait-for view_yueKa_dieJiaGouMai\nwait 10\ntap view_yueKa_dieJiaGouMai/btn_gouMai");
    play(
        "wait-for text \"The card holds as many days as it can.\"\nwait 30\nexpect node btn_yueKa1/btn_buy text "
        "Full\nexpect node btn_yueKa1 text 180\nexpect not text \"A test payment\"");
    shot("month-card-filled-elsewhere");
}

TEST_F(ScreenCardRefusals, ACardFilledOnAnotherDeviceReadsFullOnceRefused) {
    reachTheStoryMenu();
    holdSilver(5);
    play(
        "tap Button_yk\nwait-for card_1\nwait 10\nexpect node card_1/n4/n1 text Extend\nexpect node card_1/n4 text "
        "150");
    holdSilver(6);
    play("tap card_1/n4/n1\nwait-for text \"The card holds as many days as it can.\"\nwait 30");
    play("expect node card_1/n4/n1 text Full\nexpect node card_1/n4 text 180\nexpect not n13");
    shot("month-card-filled-elsewhere-screen");
}

// The service refuses for a reason of its own, by an HTTP error: the player reads it, whatever the shape.
TEST_F(ScreenCardRefusals, TheServicesReasonIsHeard) {
    reachTheStoryMenu();
    service().setHandler("/checkuserbuymonthcard", [](service::Call&) {
        service::Reply reply(service::Json{{"message", "Month cards are not sold today."}});
        reply.status = 403;
        return reply;
    });
    play("tap Button_yk\nwait-for card_1\nwait 10\ntap card_1/n10\nwait 10");
    play("expect text \"Month cards are not sold today.\"\nexpect not n13");
}

class DirectShopRefusals : public support::RunningGame {
protected:
    DirectShopRefusals() : RunningGame(Setup{.variant = "newest"}) {}
};

// The direct shop's list refused for a reason of the service's: the tab says that reason, not a network error.
TEST_F(DirectShopRefusals, TheServicesReasonIsHeard) {
    reachTheStoryMenu();
    service().setHandler("/getActDirectShop", [](service::Call&) {
        service::Reply reply(service::Json{{"message", "The packs are being restocked."}});
        reply.status = 403;
        return reply;
    });
    play("tap btn_chongZhi\nwait-for btn_xianGouLiBao\nwait 20\ntap btn_xianGouLiBao\nwait 20");
    play("expect text \"The packs are being restocked.\"\nexpect not text \"Network error\"");
}

class DirectShopLimit : public support::RunningGame, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    DirectShopLimit()
        : RunningGame(Setup{.variant = "newest", .width = GetParam().first, .height = GetParam().second}) {}

    int dailyElixirsBought() {
        int bought = -1;
        service().withStore([&](service::Store& store) {
            for (auto& [token, account] : service::RowsForTests(store).accounts().items())
                if (account.contains("limitGiftPeriods")) bought = service::purchasesOf(account, kDailyElixirs);
        });
        return bought;
    }

    static constexpr int kDailyElixirs = 2001;
};

// The day's two Daily Elixirs bought on another device while the shop showed one left: the order is refused as it is
// recorded, the player reads why, and no payment opens.
TEST_P(DirectShopLimit, AnOrderBeyondThePacksTimesIsRefusedAndSaysWhy) {
    reachTheStoryMenu();
    play(
        "tap btn_chongZhi\nwait-for btn_xianGouLiBao\nwait 20\ntap btn_xianGouLiBao\nwait-for text \"Daily Elixirs\"\n"
        "wait 20\ntap text \"Daily Elixirs\"\nwait 10");
    service().withStore([&](service::Store& store) {
        for (auto& [token, account] : service::RowsForTests(store).accounts().items())
            if (account.contains("limitGiftPeriods")) service::addPurchase(account, kDailyElixirs, 2);
    });
    const size_t paid = service().received("/setClentResult").size();
    play(
        "tap btn_gouMai\nwait-for text \"No more of these can be bought.\"\nwait 20\nexpect not text \"A test "
        "payment\"");
    shot("direct-shop-limit-" + std::to_string(GetParam().first));
    play("wait 120\nexpect not text \"A test payment\"");
    EXPECT_EQ(dailyElixirsBought(), 2);
    EXPECT_EQ(service().received("/setClentResult").size(), paid);
}

// Two devices hold the last Daily Elixirs of the day at one moment: this one has bought the first, the other has the
// last one's order recorded and its payment question open. This one's Buy is refused before any payment opens, its
// card shows none left at once, and the service's rows hold no more paid orders than the day allows, as the bag does.
TEST_P(DirectShopLimit, TwoDevicesCannotBothOrderTheLastOfTheDay) {
    reachTheStoryMenu();
    const std::string openTheShop =
        "tap btn_chongZhi\nwait-for btn_xianGouLiBao\nwait 20\ntap btn_xianGouLiBao\nwait-for text \"Daily "
        "Elixirs\"\nwait 20\n";
    play(openTheShop +
         "expect text \"A day: 2/2 times\"\ntap text \"Daily Elixirs\"\nwait 10\ntap btn_gouMai\n"
         "wait-for text \"A test payment\"\nwait 10\ntap Button_qd\nwait-for text \"A day: 1/2 times\"\n"
         "wait-for not text \"Your VIP level has risen\"\nwait-for not text \"It is in your bag\"");
    support::SecondDevice other(service().address());
    const std::string held = other.hold(kSixYuan, "charge1", "&buyid=2001&goldNum=1&goldID=2001");
    ASSERT_FALSE(held.empty()) << "the other device holds the last one";
    const size_t paid = service().received("/setClentResult").size();
    play(
        "tap text \"Daily Elixirs\"\nwait 10\ntap btn_gouMai\nwait-for text \"No more of these can be "
        "bought.\"\nexpect not text \"A test payment\"\nwait-for text \"A day: 0/2 times\"\nwait 20");
    shot("direct-shop-held-" + std::to_string(GetParam().first));
    const size_t recorded = service().received("/recordpayinfo2017").size();
    play("tap text \"Daily Elixirs\"\nwait 10\nexpect not btn_gouMai\nwait 60\nexpect not text \"A test payment\"");
    EXPECT_EQ(service().received("/recordpayinfo2017").size(), recorded) << "a sold-out card asks nothing";
    EXPECT_EQ(service().received("/setClentResult").size(), paid);
    ASSERT_TRUE(other.pay(held));

    // The service's rows beside the bag: two paid orders of the day, two purchases in the ledger that the bag reads.
    int paidOrders = 0, purchases = 0;
    service().withStore([&](service::Store& store) {
        for (auto& [token, account] : service::RowsForTests(store).accounts().items()) {
            if (!account.contains("limitGiftPeriods")) continue;
            purchases = service::purchasesOf(account, kDailyElixirs);
            // Those settled are summed by goods; those still open are rows in memory.
            paidOrders = account["paidOrders"]["goods"].value(std::to_string(kDailyElixirs), 0);
            for (const service::Json& order : service::ordersOf(account))
                paidOrders += order.value("paid", false) && order.value("goldID", 0) == kDailyElixirs;
        }
    });
    EXPECT_EQ(paidOrders, 2);
    EXPECT_EQ(purchases, 2);
    play(openTheShop + "expect text \"A day: 0/2 times\"");
}

class MarketLimit : public support::RunningGame {
protected:
    MarketLimit() : RunningGame(Setup{.variant = "modern"}) {}
};

// The treasure hunt's Lantern Chest, sold once, held by the other device's order at the moment this one buys it: the
// order is refused before any payment opens, and the market shows the chest sold out at once.
TEST_F(MarketLimit, TheOtherDevicesOrderHoldsTheLastChest) {
    reachTheStoryMenu();
    play(
        "tap btn_xunLongTanBao\nwait-for view_xunLongTanBaoUI\nwait 30\ntap list_acts/item_tab[2]\nwait 10\n"
        "tap text \"Lantern Chest\"\nwait 10\nexpect node btn_zhigou text \"6\"");
    support::SecondDevice other(service().address());
    ASSERT_FALSE(
        other.hold(kSixYuan, "charge1", "&buyid=1201&goldNum=1&goldID=1201&activityID=7&giftID=3&giftType=3").empty());
    play(
        "tap btn_zhigou\nwait-for text \"No more of these can be bought.\"\nexpect not text \"A test payment\"\n"
        "wait-for node item_marketRow[0]/cell_3 text \"Sold out\"\nwait 20");
    shot("market-held");
    play("wait 60\nexpect not text \"A test payment\"");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DirectShopLimit, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
