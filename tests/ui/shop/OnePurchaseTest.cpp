#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "scenes/RedeScreen.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "ui/common/WaitingView.h"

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

/// The screens that sell for money but that no other variant reaches from the menu.
constexpr Buyer kMoneyBuyers[] = {
    {"WelfareFund", "modern",
     "tap btn_huoDong\nwait-for btn_jijin\nwait 20\ntap btn_jijin\nwait-for node n17/n2 text \"Elixir Fund\"\nwait 10",
     "n26", true, "/setClentResult"},
    {"TreasureHuntChest", "modern",
     "tap btn_xunLongTanBao\nwait-for view_xunLongTanBaoUI\nwait 30\ntap list_acts/item_tab[2]\nwait 10\n"
     "tap text \"Lantern Chest\"\nwait 10",
     "btn_zhigou", true, "/setClentResult"},
    {"MallViewSecretPouch", "newest", "mall-view\nwait-for view_shop\ntap text \"Secret Pouch\"\nwait 20",
     "item_secretGood[1]/view_forSale/btn_buy", true, "/setClentResult"},
};

class OnePurchase : public support::RunningGame, public testing::WithParamInterface<Buyer> {
protected:
    OnePurchase() : RunningGame(Setup{.variant = GetParam().variant}) {}

    /// As the plays reach the first story's menu, in every variant.
    void reachTheStoryMenu() {
        startNewGame();
        chess().open<RedeScreen>();
        play(
            "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
            "until \"awaits menu\" if \"awaits talk\" tap 675 300\nwait 30");
    }
};

// A double tap, two frames apart, is one intent: one order and one payment, whatever the screen. A money purchase waits
// for the test channel's question, which stands in for the phone's payment sheet.
TEST_P(OnePurchase, ADoubleTapBuysOnce) {
    const Buyer& buyer = GetParam();
    reachTheStoryMenu();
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

using RefusedPurchase = OnePurchase;

int textsShowing(const std::string& text) {
    int count = 0;
    for (engine::Node* node : play::visibleNodes())
        if (const auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == text) ++count;
    return count;
}

/// What a purchase can grant on the device: the bag, the gold and the goods that the ledger counts as bought.
auto holdings(int goldId) {
    return std::tuple(history->getConsumeGoodList(), history->goods.size(), history->GetGold(),
                      qvData->accountBuy->GetPayTimes(goldId));
}

// The channel takes the money, but the service refuses to hear of the order: every screen grants nothing, the player
// reads once why, with the order's number to keep, the spinner is down and the next purchase can start. A refusal
// that gives no reason says so in the game's own words.
TEST_P(RefusedPurchase, GrantsNothingAndSaysWhy) {
    const Buyer& buyer = GetParam();
    const bool withReason = std::string(buyer.name) != "MonthCard";
    service().setHandler("/setClentResult", [withReason](service::Call&) {
        // Refused for good, as an order that the service never made: only such a refusal drops the kept payment.
        service::Json refusal = withReason ? service::declined("No such order.") : service::Json{{"code", -1}};
        refusal["final"] = true;
        return service::Reply(refusal);
    });
    reachTheStoryMenu();
    play(buyer.reach);
    play("tap " + std::string(buyer.button) + "\nwait-for text \"A test payment\"\nwait 10");
    const std::string order = Chess::getInstance()->pendingPayId;
    ASSERT_FALSE(order.empty());
    const auto recorded = service().received("/recordpayinfo2017");
    ASSERT_FALSE(recorded.empty());
    const int goldId = std::stoi(recorded.back().field("goldID"));
    const auto before = holdings(goldId);
    const std::string refusal =
        checkedFormat(LL("pay_refused"), order, withReason ? "No such order." : LL("pay_refused_no_reason"));
    play("tap Button_qd\nwait-for text \"" + order + "\"\nwait 90");
    EXPECT_TRUE(before == holdings(goldId)) << "granted on the device";
    EXPECT_EQ(textsShowing(refusal), 1);
    EXPECT_EQ(textsShowing(LL("goumaichenggong1")), 0);
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
    EXPECT_FALSE(StatConfig::getInstance()->isOrdering());
    EXPECT_EQ(payment_reports::waiting(), 0) << "nothing left to report again";
    service().withStore([goldId](service::Store& store) {
        for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
            EXPECT_EQ(service::purchasesOf(account, goldId), 0);
    });
}

std::vector<Buyer> moneyBuyers() {
    std::vector<Buyer> buyers(std::begin(kMoneyBuyers), std::end(kMoneyBuyers));
    for (const Buyer& buyer : kBuyers)
        if (buyer.withMoney) buyers.push_back(buyer);
    return buyers;
}

INSTANTIATE_TEST_SUITE_P(Buttons, RefusedPurchase, testing::ValuesIn(moneyBuyers()),
                         [](const testing::TestParamInfo<Buyer>& info) { return std::string(info.param.name); });

}  // namespace
