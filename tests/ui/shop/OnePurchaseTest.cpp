#include <ostream>
#include <string>

#include "app/Chess.h"
#include "scenes/RedeScreen.h"
#include "service/Service.h"
#include "support/RunningGame.h"

namespace {

/// A button that spends money or gold, the way to it from the story's menu, and the request that buys.
struct Buyer {
    const char* name;
    const char* variant;
    const char* reach;
    const char* button;
    bool withMoney;
    const char* buys;  ///< For money, the order's payment; for gold, the purchase itself.
};

constexpr Buyer kBuyers[] = {
    {"OffersLimitedPack", "packs", "tap Button_xglb\nwait-for Text_icon_name\nwait 50", "Button_23", true,
     "/setClentResult"},
    {"GiftsRecommendedPack", "packs", "tap Button_lb\nwait-for button_goumai\nwait 50", "button_goumai", true,
     "/setClentResult"},
    {"RechargeTier", "modern",
     "tap btn_chongZhi\nwait-for text \"Elixir x5\"\nwait 20\ntap text \"Elixir x5\"\nwait 10", "btn_gouMai", true,
     "/setClentResult"},
    {"MonthCard", "modern",
     "tap btn_chongZhi\nwait-for btn_yueKa\nwait 20\ntap btn_yueKa\nwait-for btn_yueKa1\nwait 20\n"
     "tap btn_yueKa1/load_tuPian\nwait 10",
     "view_yueKaGouMai/btn_gouMai", true, "/setClentResult"},
    {"DailyTaskChest", "newest", "tap btn_renWuHuoDong\nwait-for text \"Buy the chest of five elixirs\"\nwait 20",
     "n17/item_task[1]/n20", true, "/setClentResult"},
    {"DailyTaskCrate", "newest",
     "tap btn_renWuHuoDong\nwait-for n17\nwait 20\ntap text Growth\nwait-for text \"Buy the quartermaster's crate\"\n"
     "tap text Buy\nwait-for n22\nwait 10",
     "n22/n3", false, "/completedaytaskgoldgift"},
    {"MallGoldShop", "modern",
     "tap btn_shangCheng\nwait-for view_shangChengUI\nwait 20\ntap text \"Healing Herb\"\nwait 5", "btn_gouMai", false,
     "/buyCurrencyShop"},
};

void PrintTo(const Buyer& buyer, std::ostream* out) {
    *out << buyer.name;
}

class OnePurchase : public support::RunningGame, public testing::WithParamInterface<Buyer> {
protected:
    OnePurchase() : RunningGame(Setup{.variant = GetParam().variant}) {}
};

// A double tap, two frames apart, is one intent: one order and one payment, whatever the screen. A money purchase waits
// for the test channel's question, which stands in for the phone's payment sheet.
TEST_P(OnePurchase, ADoubleTapBuysOnce) {
    const Buyer& buyer = GetParam();
    // As the plays reach the first story's menu, in every variant.
    startNewGame();
    chess().open<RedeScreen>();
    play(
        "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
        "until \"awaits menu\" if \"awaits talk\" tap 675 300\nwait 30");
    play(buyer.reach);
    const size_t orders = service().received("/createpay").size(), bought = service().received(buyer.buys).size();
    const std::string button = buyer.button;
    play("tap " + button + "\nwait 2\nif \"" + button + "\" tap " + button);
    if (buyer.withMoney) play("wait-for text \"A test payment\"\nwait 10\ntap Button_qd");
    play("wait 120");
    EXPECT_EQ(service().received(buyer.buys).size(), bought + 1);
    EXPECT_EQ(service().received("/createpay").size(), orders + (buyer.withMoney ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Buttons, OnePurchase, testing::ValuesIn(kBuyers),
                         [](const testing::TestParamInfo<Buyer>& info) { return std::string(info.param.name); });

}  // namespace
