#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "data/records/ShopRecords.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/Director.h"
#include "platform/engine/text/Label.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widget.h"
#include "play/Nodes.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/RowsForTests.h"
#include "support/WebClientWorld.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/KeyBackController.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

using ::testing::ElementsAre;

namespace {

// The sample's gold shop: Healing Herbs (gold id 21, five of item row 20, 10 gold), Elixirs (gold id 22, 20 gold).
constexpr int kHerbs = 21, kElixirs = 22, kHerbRow = 20, kHerbsInOne = 5;
constexpr int kLanternToken = 100001;
constexpr int kGold = 500;

class Mall : public support::WebClientWorld {
protected:
    Mall() : WebClientWorld("modern") {
        history->InitHistory();
        qvData->vipLv = 0;  // as the VIP reply of the login says
        service.withStore(
            [](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = kGold; });
        history->SetGold(kGold);
    }
    ~Mall() override {
        if (auto* mall = current()) mall->remove();
    }

    ShoppingMallImpl& open() {
        ShoppingMall::getInstance();
        finishRequests();
        return *current();
    }
    static ShoppingMallImpl* current() { return dynamic_cast<ShoppingMallImpl*>(ShoppingMall::current()); }
    static QvAccountBuy& ledger() { return *qvData->accountBuy; }
    static int held(int row) { return history->getConsumeGoodNum(row); }
    static const GoldMall& goods(int goldId) {
        for (const GoldMall& row : qvData->dicGoldMall.rows())
            if (row.gold_id == goldId) return row;
        throw std::runtime_error("no such goods");
    }
    /// Purchases that the service counts, as another device made them, none of them received yet.
    void bought(int goldId, int times) {
        service.withStore([&](service::Store& store) {
            service::Json& account = service::RowsForTests(store).accounts()[kToken];
            account["purchases"][std::to_string(goldId)] = times;
            account["receivedGoods"][std::to_string(goldId)] = 0;
        });
        client().downloadPayRecoder(kToken);
        finishRequests();
    }
    service::Json account() {
        service::Json copy;
        service.withStore([&](service::Store& store) { copy = service::RowsForTests(store).accounts()[kToken]; });
        return copy;
    }
    /// The labels of the running scene, toasts among them, that show the text.
    static int labelsShowing(const std::string& words, const engine::Node* node = nullptr) {
        if (!node) node = engine::Director::getInstance()->getRunningScene();
        const auto* label = dynamic_cast<const engine::Label*>(node);
        int count = label && label->getString() == words ? 1 : 0;
        for (const engine::Node* child : node->getChildren()) count += labelsShowing(words, child);
        return count;
    }
    static std::vector<int> shown(const ShoppingMallImpl& mall) {
        std::vector<int> ids;
        for (const MallGood& good : mall.shownGoods()) ids.push_back(good.mall->gold_id);
        return ids;
    }
};

TEST_F(Mall, OpensOnTheGoldShopWithWhatWaitsFirstAndItsDots) {
    bought(kElixirs, 2);
    ShoppingMallImpl& mall = open();
    EXPECT_EQ(mall.getCurSelectedShopId(), 1);
    EXPECT_EQ(mall.shopKind(), ShoppingMall::kYuanbaoMall);
    // Goods waiting to be collected come first; the rest keep the table's order.
    ASSERT_GE(mall.shownGoods().size(), 3u);
    EXPECT_EQ(shown(mall)[0], kElixirs);
    EXPECT_EQ(shown(mall)[1], kHerbs);
    EXPECT_EQ(mall.shownGoods()[0].num, 2);
    EXPECT_EQ(mall.countToCollect(1, 1), 2);
    EXPECT_TRUE(mall.checkCollect());
}

// The conditions of goods that are not sold directly show in the popup without buttons, which a tap on its shade
// closes, and so does Back: the mall stays open to go on.
TEST_F(Mall, TheConditionsOfGoodsNotSoldCloseByATapOrBack) {
    ShoppingMallImpl& mall = open();
    const auto ore =
        std::ranges::find_if(mall.shownGoods(), [](const MallGood& good) { return good.mall->promotion == 0; });
    ASSERT_NE(ore, mall.shownGoods().end());
    mall.goldCommonUI.loadGoldMallLeftInfo(*ore);
    for (const bool back : {false, true}) {
        mall.goldCommonUI.pane()->getChild("btn_chaKanTiaoJian")->click();
        ASSERT_NE(play::findText(ore->mall->tips), nullptr);
        if (back)
            EXPECT_TRUE(KeyBackController::getInstance()->popBackViewController());
        else
            dynamic_cast<widgets::Widget&>(*play::findNode("view_erJi/mask")).click();
        EXPECT_EQ(play::findText(ore->mall->tips), nullptr) << (back ? "Back" : "a tap on the shade");
        EXPECT_EQ(current(), &mall);
    }
}

TEST_F(Mall, ABuyTakesTheServicesPriceAndGrantsOnce) {
    ShoppingMallImpl& mall = open();
    const int gold = kGold;
    mall.goldCommonUI.buyCommonMallItem(&goods(kHerbs), kHerbs, 2);
    finishRequests();
    EXPECT_EQ(history->GetGold(), gold - 20);
    EXPECT_EQ(held(kHerbRow), 2 * kHerbsInOne);
    EXPECT_EQ(ledger().GetPayTimes(kHerbs), 2);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kHerbs), 0);
    EXPECT_EQ(account()["gold"], gold - 20);

    // More than the gold pays for: the service refuses and nothing is granted.
    history->SetGold(100000);
    mall.goldCommonUI.buyCommonMallItem(&goods(kHerbs), kHerbs, 99);
    finishRequests();
    EXPECT_EQ(held(kHerbRow), 2 * kHerbsInOne);
}

/// Two taps on collect, the collect-all and Back in any order, and the screen closing before the replies: each
/// purchase is granted once.
TEST_F(Mall, WaitingGoodsAreGrantedOnceWhateverTheOrderOfTapsRepliesAndClosing) {
    struct Order {
        const char* name;
        bool collectAllFirst, closeBeforeReplies;
    };
    for (const Order& order :
         {Order{"two receipts", false, false}, Order{"collect-all and receipt", true, false},
          Order{"closed before the replies", false, true}, Order{"collect-all, then closed", true, true}}) {
        SCOPED_TRACE(order.name);
        history->InitHistory();
        bought(kHerbs, 3);
        ShoppingMallImpl& mall = open();
        const GoldMall& herbs = goods(kHerbs);
        if (order.collectAllFirst) mall.collectAllGoods();
        mall.checkItem(&herbs, 0, 3, kHerbs, {});
        mall.checkItem(&herbs, 0, 3, kHerbs, {});
        if (order.closeBeforeReplies) mall.remove();
        finishRequests();
        EXPECT_EQ(held(kHerbRow), 3 * kHerbsInOne);
        EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(kHerbs), 3);
        EXPECT_EQ(KQDa::getGoodsReceiveNum(kHerbs), 0);
        if (auto* still = current()) still->remove();
    }
}

TEST_F(Mall, ARefusedReceiptGrantsNothingAndShowsNoSuccess) {
    bought(kHerbs, 1);
    ShoppingMallImpl& mall = open();
    bool done = false;
    // The playthrough claims more than the account bought: the service says no.
    mall.checkItem(&goods(kHerbs), 5, 4, kHerbs, [&done] { done = true; });
    finishRequests();
    EXPECT_FALSE(done);
    EXPECT_EQ(held(kHerbRow), 0);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kHerbs), 1);
}

TEST_F(Mall, TheCreditExchangeTakesTheTokensAndGrantsItsGoodsOnce) {
    service.withStore(
        [](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["specialGoods"]["100001"] = 10; });
    ShoppingMallImpl& mall = open();
    ASSERT_EQ(ShoppingMallImpl::numOfCreditsItem(kLanternToken), 10);
    const Json::Value entries = qvData->replies->creditsExchangeLists[1];
    ASSERT_TRUE(entries.isArray());
    ShoppingMallImpl::selectedActivityId = 1;
    mall.sendCreditsExchangeRequest(entries[0], 2);
    mall.remove();
    finishRequests();
    EXPECT_EQ(held(kHerbRow), 2 * kHerbsInOne);
    EXPECT_EQ(account()["specialGoods"]["100001"], 6);
    EXPECT_EQ(account()["creditExchanges"]["1"]["1"], 2);

    // The condition of the third exchange: a Seal of Rank bought.
    std::string message;
    EXPECT_FALSE(ShoppingMallImpl::isCreditsPreConditionOk(entries[2], message));
    EXPECT_NE(message.find("Seal of Rank"), std::string::npos);
}

TEST_F(Mall, TheDiscountShopSellsNoMoreThanTheServiceLeaves) {
    ShoppingMallImpl& mall = open();
    mall.loadDiscountMall();
    finishRequests();
    ASSERT_EQ(mall.getDiscountMallGoodList().size(), 3u);
    DiscountShopMall* seal = mall.getDiscountMallGoodList()[0];
    EXPECT_EQ(seal->name, "Seal of Rank");
    EXPECT_EQ(seal->fNum, 2);
    mall.discountCommonUI.buyDiscountShopItem(seal, 2);
    finishRequests();
    EXPECT_EQ(history->GetGold(), kGold - 60);
    // Sold out, it leaves the list, and the service refuses it: nothing is taken or granted.
    EXPECT_EQ(mall.getDiscountMallGoodList().size(), 2u);
    mall.discountCommonUI.buyDiscountShopItem(seal, 1);
    finishRequests();
    EXPECT_EQ(history->GetGold(), kGold - 60);
    EXPECT_EQ(ledger().GetPayTimes(seal->gold_id), 2);
}

// The discount shop's list and an exchange that the service fails with its own answer say so, once each, as the
// house tells a refusal, in the service's own words.
TEST_F(Mall, ARequestThatTheServiceFailsSaysSo) {
    ShoppingMallImpl& mall = open();
    const auto servicesWords = [] { return labelsShowing("failing on request"); };
    service.setFault("*", service::Service::Fault::ServerError);
    // The same word said again takes the place of the one still showing: each request is heard on its own.
    GlobalPrompt::withdrawAll();
    int before = servicesWords();
    mall.loadDiscountMallGoodsData();
    finishRequests();
    EXPECT_EQ(servicesWords(), before + 1) << "the discount list";
    GlobalPrompt::withdrawAll();
    before = servicesWords();
    ShoppingMallImpl::selectedActivityId = 1;
    mall.sendCreditsExchangeRequest(qvData->replies->creditsExchangeLists[1][0], 1);
    finishRequests();
    EXPECT_EQ(servicesWords(), before + 1) << "the exchange";
    service.setFault("*", service::Service::Fault::None);
}

// Without a network the bargains, which only the service lists, stand empty and say why, once however often
// they are asked.
TEST_F(Mall, TheBargainsWithoutANetworkSayThatItIsNeeded) {
    ShoppingMallImpl& mall = open();
    service.stop();
    mall.loadDiscountMallGoodsData();
    mall.loadDiscountMallGoodsData();
    finishRequests();
    EXPECT_EQ(labelsShowing(LL("net_unreachable")), 1);
}

TEST_F(Mall, TheCoinShopSellsTheStagesEquipmentAndBuysItBack) {
    ShoppingMallImpl& mall = open();
    constexpr int kMoney = 1000;
    history->SetMoney(kMoney);
    mall.loadCoppersMall();
    ASSERT_FALSE(mall.coinCommonUI.goods().empty());
    const MallGood sword = mall.coinCommonUI.goods()[0];
    ASSERT_TRUE(sword.attr);
    EXPECT_EQ(sword.coppersPrice, sword.attr->price * 100);
    const std::size_t held = history->goods.size();
    mall.coinCommonUI.loadCoppersMallLeftInfo(sword, 0);
    ui::require<widgets::Widget>(mall.coinCommonUI.pane(), "btn_gouMai")->click();
    ASSERT_EQ(history->goods.size(), held + 1);
    EXPECT_EQ(history->GetMoney(), kMoney - sword.coppersPrice);

    // The sell list offers each piece of the bag by its place in it, at the stage shop's price.
    ui::require<ui::List>(mall.component(), "view_jinBiShangCheng/list_maiMai")->setSelectedIndex(1);
    mall.loadCoppersMallGoodsData();
    const auto& offered = mall.coinCommonUI.goods();
    const auto piece = std::find_if(offered.begin(), offered.end(), [&](const MallGood& good) {
        return good.num == static_cast<int>(held) && good.good.GetGoodID() == sword.good.GetGoodID();
    });
    ASSERT_NE(piece, offered.end());
    const MallGood sale = *piece;
    EXPECT_EQ(sale.coppersPrice, sword.attr->price * 75);
    mall.coinCommonUI.loadCoppersMallLeftInfo(sale, 1);
    ui::require<widgets::Widget>(mall.coinCommonUI.pane(), "btn_gouMai")->click();
    EXPECT_EQ(history->goods.size(), held);
    EXPECT_EQ(history->GetMoney(), kMoney - sword.coppersPrice + sale.coppersPrice);
    // A second tap on the same entry sells nothing more: the bag has changed under it.
    ui::require<widgets::Widget>(mall.coinCommonUI.pane(), "btn_gouMai")->click();
    EXPECT_EQ(history->GetMoney(), kMoney - sword.coppersPrice + sale.coppersPrice);

    // A list with nothing in it says why.
    const ui::Object* none = ui::require<ui::Object>(mall.component(), "view_jinBiShangCheng/text_empty");
    history->goods.clear();
    mall.loadCoppersMallGoodsData();
    EXPECT_TRUE(mall.coinCommonUI.goods().empty());
    EXPECT_TRUE(none->isVisible());
    EXPECT_THAT(none->getText(), testing::HasSubstr("nothing of this kind to sell"));
    ui::require<ui::List>(mall.component(), "view_jinBiShangCheng/list_maiMai")->setSelectedIndex(0);
    mall.loadCoppersMallGoodsData();
    EXPECT_FALSE(none->isVisible());
}

// A piece of level 3 or more leaves the material of its type and says so; a type without a material gives no
// notice at all, and any other piece tells of the coins.
TEST_F(Mall, ASoldPieceTellsOfItsMaterialOrOfItsCoins) {
    constexpr int kIronSword = 0, kBattleAxe = 9, kIronOre = 35;  // a sword's type names no material, an axe's ore
    ShoppingMallImpl& mall = open();
    mall.loadCoppersMall();
    ui::require<ui::List>(mall.component(), "view_jinBiShangCheng/list_maiMai")->setSelectedIndex(1);
    const auto sell = [&](int item, int level) {
        history->goods.clear();
        history->addGood(HistoryGood(item, level));
        mall.loadCoppersMallGoodsData();
        if (mall.coinCommonUI.goods().empty()) {
            ADD_FAILURE() << "nothing to sell";
            return 0;
        }
        const MallGood sale = mall.coinCommonUI.goods()[0];
        mall.coinCommonUI.loadCoppersMallLeftInfo(sale, 1);
        ui::require<widgets::Widget>(mall.coinCommonUI.pane(), "btn_gouMai")->click();
        EXPECT_TRUE(history->goods.empty());
        return sale.coppersPrice;
    };
    const std::string received = LL("dedaodmeis").substr(0, LL("dedaodmeis").find('%'));
    const int ore = held(kIronOre);
    sell(kBattleAxe, 3);
    EXPECT_EQ(held(kIronOre), ore + 1);
    EXPECT_EQ(labelsShowing(received + "1 x Iron Ore"), 1);
    const int coins = sell(kIronSword, 1);
    EXPECT_EQ(labelsShowing(received + std::to_string(coins) + " x " + LL("金币")), 1);
    const int moreCoins = sell(kIronSword, 3);
    EXPECT_EQ(labelsShowing(received + std::to_string(moreCoins) + " x " + LL("金币")), 0)
        << "no notice where the type names no material";
}

TEST_F(Mall, ShortCountsRowsAndStages) {
    EXPECT_EQ(ShopCommonUI::getResNum(9999), "9999");
    EXPECT_EQ(ShopCommonUI::getResNum(11000), "10k");
    EXPECT_EQ(ShopCommonUI::getResNum(11001), "11k");
    EXPECT_EQ(ShopCommonUI::getResNum(99999), "99k");
    EXPECT_EQ(ShoppingMallImpl::showItemNum(9999), "9999");
    EXPECT_EQ(ShoppingMallImpl::showItemNum(250000), "250k");
    EXPECT_EQ(ShoppingMallImpl::showItemNum(15000), "10k+");
    GoldMall goods;
    struct Case {
        std::vector<int> stages;
        int scene;
        bool listed;
    };
    for (const Case& c :
         {Case{{1, 5}, 3, false}, Case{{1, 5}, 4, true}, Case{{2, 3, 7}, 2, true}, Case{{2, 3, 7}, 3, false},
          Case{{2, 3, 7}, 6, true}, Case{{4, 1}, 0, true}, Case{{9}, 0, true}}) {
        goods.gk_id = NumberList(c.stages);
        history->game_scene = c.scene;
        EXPECT_EQ(ShoppingMallImpl::getGkGoldMallgood(goods), c.listed) << c.stages.size() << " at " << c.scene;
    }
    EXPECT_EQ(ShopCommonUI::getVirListSize(0), 2);
    EXPECT_EQ(ShopCommonUI::getVirListSize(6), 2);
    EXPECT_EQ(ShopCommonUI::getVirListSize(7), 3);
    EXPECT_EQ(ShopCommonUI::getVirListSize(10), 4);
}

}  // namespace
