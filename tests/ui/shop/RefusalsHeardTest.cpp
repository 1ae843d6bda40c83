#include <string>

#include "service/Ledger.h"
#include "service/Service.h"
#include "support/RunningGame.h"

namespace {

constexpr const char* kSilverCard = "1101";

/// A player who holds the silver month card for `days` days.
class CardRefusals : public support::RunningGame {
protected:
    explicit CardRefusals(const char* variant) : RunningGame(Setup{.variant = variant}) {}

    void holdSilver(int purchases) {
        service().withStore([&](service::Store& store) {
            for (auto& [token, account] : store.accounts().items()) account["purchases"][kSilverCard] = purchases;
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
            for (auto& [token, account] : store.accounts().items())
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
        for (auto& [token, account] : store.accounts().items())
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

INSTANTIATE_TEST_SUITE_P(Sizes, DirectShopLimit, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
