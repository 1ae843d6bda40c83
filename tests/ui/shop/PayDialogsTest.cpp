/*
 * Drives the coin-or-direct payment dialog and the shop's direct-buy packs, with the client's
 * state written straight into the global game data. One test sets the account's coin count, asks
 * for a payment and follows the choice through to the order screen. The other feeds hand-made pack
 * lists to the open shop and reads back the labels, button states, prices and list size it
 * derives. Both work on shared screens and globals, so the fixture's teardown has to put these
 * back.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "platform/engine/Director.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Layout.h"
#include "state/History.h"
#include "support/WebClientWorld.h"
#include "ui/shop/NewSelectPayView.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/recharge/PaySelectLayer.h"

namespace {

class PayDialogs : public support::WebClientWorld {
protected:
    PayDialogs() : WebClientWorld("modern") { history->InitHistory(); }
    // The screens are shared instances, so one left open would still be showing in the next test.
    // The shop and the coin dialog are closed only if they exist.
    ~PayDialogs() override {
        if (RechargeView* shop = RechargeView::current()) shop->close();
        if (PaySelectLayer* coins = PaySelectLayer::current()) coins->close();
        NewSelectPayView::getInstance()->show(false);
        modConst->NEW_ZHIGOU = 0;
    }
    // The layer may be absent, have no view yet or be hidden, and each of these counts as not
    // showing.
    static bool coinDialogShows() {
        const PaySelectLayer* coins = PaySelectLayer::current();
        return coins && coins->view() && coins->view()->isVisible();
    }
};

TEST_F(PayDialogs, MoreCoinsThanYuanOfferTheCoinsAndDirectPaymentOpensTheOrder) {
    qvData->specialItemCounts[GoldId::kPlatformCoins] = 6;
    NewSelectPayView::getInstance()->updateInfo("goods", "user", "6 yuan", 6);
    EXPECT_FALSE(coinDialogShows());

    // The comparison is strict: 6 coins against 6 yuan brought no dialog, 7 do.
    qvData->specialItemCounts[GoldId::kPlatformCoins] = 7;
    NewSelectPayView::getInstance()->updateInfo("goods", "user", "6 yuan", 6);
    ASSERT_TRUE(coinDialogShows());
    PaySelectLayer& coins = *PaySelectLayer::current();
    EXPECT_EQ(ui::require(coins.view(), "tongbaobi/text_shangPinMing")->getText(), "Pay with 6 coins");
    // Nothing chosen: the dialog stays.
    coins.checkQueding();
    EXPECT_TRUE(coinDialogShows());
    // The first click picks direct payment, the second confirms it.
    ui::require(coins.view(), "n8/zhifu")->click();
    ui::require(coins.view(), "n1")->click();
    EXPECT_FALSE(coinDialogShows());
    EXPECT_EQ(coins.method(), PaySelectLayer::kDirect);
    EXPECT_TRUE(widgets::find(engine::Director::getInstance()->getRunningScene(), "Text_DingDan"));
}

TEST_F(PayDialogs, DirectBuyPacksShowTheirLimitAndState) {
    modConst->NEW_ZHIGOU = 1;
    qvData->vipLv = 4;
    RechargeView* shop = RechargeView::getInstance();
    shop->show(true);
    finishRequests();
    // The label shows times minus extimes, so 3 and 1 read 2/3. The end time is in milliseconds
    // and loses its remainder: 5000999 becomes 5000.
    const auto pack = [](int times, int extimes, int goodType, bool life, int vip) {
        return nlohmann::json{{"times", times},  {"extimes", extimes}, {"goodType", goodType},
                              {"life", life},    {"vip", vip},         {"key", 2001},
                              {"gold_id", 2001}, {"str", "Pack"},      {"endTimeStamp", 5000 * 1000 + 999}};
    };
    nlohmann::json list =
        nlohmann::json::array({pack(3, 1, 2, false, 0), pack(3, 3, 2, false, 0), pack(3, 4, 3, false, 0),
                               pack(1, 0, 1, false, 5), pack(1, 0, 1, true, 0), pack(1, 0, 9, true, 0)});
    shop->refreshZhiGouLiBao({{"showShopList", list}});
    const std::vector<ZhiGouShangPin>& packs = shop->zhiGouGoods();
    // Stops here on a wrong size, since the loop below indexes six expectations by pack.
    ASSERT_EQ(packs.size(), 6u);
    const struct {
        std::string label;
        int button;
    } expected[] = {
        {"A day: 2/3 times", ZhiGouShangPin::kBuy},   {"A day: 0/3 times", ZhiGouShangPin::kSoldOut},
        {"A week: -1/3 times", ZhiGouShangPin::kBuy}, {"While it lasts: 1/1 times", ZhiGouShangPin::kVipLocked},
        {"Ever: 1/1 times", ZhiGouShangPin::kBuy},    {"", ZhiGouShangPin::kBuy}};
    for (size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(packs[i].limitText, expected[i].label) << i;
        EXPECT_EQ(packs[i].btnType, expected[i].button) << i;
    }
    EXPECT_EQ(packs[0].endTime, 5000);
    // The sample prices its limited offer 2001 at 6 yuan; a pack of no row costs nothing, and one whose charge the
    // catalogue lacks is priced out of reach.
    EXPECT_EQ(packs[0].price, 6);
    qvData->goodChargeLimitMap[2001]->charge_id = "no-such-charge";
    nlohmann::json odd = nlohmann::json::array({pack(1, 0, 2, false, 0), pack(1, 0, 2, false, 0)});
    // Only the key changes while gold_id stays 2001, so the zero price shows that the row is
    // looked up by key.
    odd[1]["key"] = 4242;
    shop->refreshZhiGouLiBao({{"showShopList", odd}});
    EXPECT_EQ(shop->zhiGouGoods()[0].price, 999);
    EXPECT_EQ(shop->zhiGouGoods()[1].price, 0);
    // Six packs and three more make nine, which the list shows as three items.
    for (int more = 0; more < 3; ++more) list.push_back(pack(1, 0, 2, false, 0));
    shop->refreshZhiGouLiBao({{"showShopList", list}});
    EXPECT_EQ(ui::require<ui::List>(shop->view(), "view_xianGouLiBao/list_shangPin")->getNumItems(), 3);
}

}  // namespace
