#include <gtest/gtest.h>

#include <json/value.h>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/HttpManager.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/Director.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/common/ComformScreenController.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

constexpr const char* kToken = "mall-view-exchange-player";
constexpr int kLanternToken = 100001;
/// The sample's activities, and the rows of the Lantern Fair.
constexpr int kLanternFair = 0, kEmberMarket = 1;
constexpr int kHerbs = 0, kSealHolders = 2;
constexpr int kHerbRow = 20, kHerbsInOne = 5;

/// The mall view with the sample's credit exchanges and ten Lantern Tokens at the service.
class MallViewExchange : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken, {{"specialGoods", {{"100001", 10}}}});
        qvData->getCreditsExchangeListAndExchangeConditionList();
        qvData->getPlayerCreditsItemList();
        step(10);
        // The view asks for the activities and the credits again as it opens.
        ShoppingMallView::getInstance();
        step(10);
    }

    static ShoppingMallViewImp& view() { return *ShoppingMallView::getInstance(); }
    static ui::List* rows() { return ui::require<ui::List>(view().component(), "list_exchangeGoods"); }
    static ui::Component* row(int index) { return rows()->getChildAt<ui::Component>(index); }
    static int state(int index) { return row(index)->getController("ctrl_exchangeBtnType")->getSelectedIndex(); }
    static std::string text(widgets::Widget* parent, const char* name) {
        return widgets::require<widgets::Widget>(parent, name)->getText();
    }
    static void tap(widgets::Widget* parent, const char* name) {
        widgets::require<widgets::Widget>(parent, name)->emit(widgets::EventType::Click);
    }
    static widgets::Widget* popup() { return view().creditsExchangeNode; }
    /// A button of the popup, a layout's.
    static void press(const char* name) { widgets::require<widgets::Widget>(popup(), name)->click(); }
    service::Json account() {
        service::Json copy;
        service().withStore([&](service::Store& store) { copy = service::RowsForTests(store).accounts()[kToken]; });
        return copy;
    }
    /// Puts one activity of the given exchanges in the place of the sample's first.
    static void replaceExchanges(const Json::Value& entries) {
        const int acID = js::getInt(js::at(qvData->replies->creditsActivities, kLanternFair), "acID");
        qvData->replies->creditsExchangeLists[acID] = entries;
    }
};

TEST_F(MallViewExchange, ATabForEachActivityDrawsItsExchangesWithTheCreditsHeld) {
    auto* tabs = ui::require<ui::List>(view().component(), "list_shopType");
    ASSERT_EQ(tabs->numChildren(), 4);
    EXPECT_EQ(tabs->getChildAt(3)->getText(), "Ember Market");
    tabs->getChildAt(2)->emit(widgets::EventType::Click);
    EXPECT_EQ(text(view().component(), "text_activityDescription"),
              "Trade the Lantern Tokens of the Proving Grounds for supplies while the fair lasts.");
    ASSERT_EQ(rows()->numChildren(), 6);
    EXPECT_EQ(text(row(kHerbs)->getChild("list_coast"), "text_num"), "10/2");
    EXPECT_EQ(text(row(kHerbs)->getChild("list_get"), "text_num"), "x5") << "the herbs that one exchange brings";
    EXPECT_EQ(text(row(kHerbs), "text_leftTimes"), "Exchanges left: 5");

    // An index that the activity list no longer holds draws nothing.
    view().refreshConditionList(7);
    EXPECT_EQ(rows()->numChildren(), 0);
    view().refreshConditionList(kEmberMarket);
    EXPECT_EQ(rows()->numChildren(), 2);
}

/// The state of a row: its conditions first while exchanges are left, then the credits, then what is left.
TEST_F(MallViewExchange, ARowsStateFollowsConditionsCreditsAndExchangesLeft) {
    struct Case {
        const char* name;
        int needed, allowed, made;
        bool conditionsMet;
        int state;
        std::string left;
    };
    const Case cases[] = {
        {"exchangeable", 2, 5, 0, true, 0, "Exchanges left: 5"},
        {"too few credits", 12, 5, 0, true, 1, "Exchanges left: 5"},
        {"none left, enough", 2, 3, 3, true, 2, "Exchanges left: 0"},
        {"none left, too few", 12, 3, 3, true, 1, "Exchanges left: 0"},
        {"more made than allowed, too few", 12, 3, 4, true, 1, "Exchanges left: -1"},
        {"conditions unmet, some left", 12, 3, 0, false, 3, "Exchanges left: 3"},
        {"conditions unmet, none left", 2, 3, 3, false, 2, "Exchanges left: 0"},
        {"nothing to pay", 0, 1, 0, true, 0, "Exchanges left: 1"},
    };
    Json::Value entries(Json::arrayValue);
    for (const Case& c : cases) {
        Json::Value entry;
        entry["conditionID"] = static_cast<int>(entries.size()) + 1;
        if (c.needed > 0) {
            Json::Value cost;
            cost["id"] = kLanternToken;
            cost["num"] = c.needed;
            entry["consume"].append(cost);
        }
        entry["exchangeTime"] = c.allowed;
        entry["userExTimes"] = c.made;
        if (!c.conditionsMet) {
            entry["condition1"].append(25);
            entry["conditionNum"] = 1;
        }
        entries.append(entry);
    }
    replaceExchanges(entries);
    view().refreshConditionList(kLanternFair);
    view().refreshConditionList(kLanternFair);
    ASSERT_EQ(rows()->numChildren(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(state(i), cases[i].state);
        EXPECT_EQ(text(row(i), "text_leftTimes"), cases[i].left);
    }

    // The exchange button opens the popup with none left, but not with more made than allowed.
    tap(row(2), "btn_exchange");
    EXPECT_TRUE(popup()->isVisible());
    press("Button_close");
    tap(row(4), "btn_exchange");
    EXPECT_FALSE(popup()->isVisible());
    // The conditions button tells what is missing.
    tap(row(5), "btn_cktj");
    EXPECT_TRUE(ComformScreenController::getInstance()->isVisible());
}

TEST_F(MallViewExchange, ThePopupCountsToTheExchangesLeftAndPagesItsGoodsFiveAtATime) {
    Json::Value entry;
    for (int i = 0; i < 6; ++i) {
        Json::Value cost;
        cost["id"] = kLanternToken;
        cost["num"] = i == 0 ? 3 : 5;
        entry["consume"].append(cost);
    }
    entry["exchangeTime"] = 2;
    entry["userExTimes"] = 0;
    view().showCreditsExchangeNode(entry, 1, kLanternFair);
    auto* costs = widgets::require<widgets::PageView>(popup(), "PageView_1");
    ASSERT_EQ(costs->numChildren(), 2) << "five cells fill a page; the sixth starts another";
    EXPECT_EQ(costs->getItem(1)->numChildren(), 1);
    EXPECT_EQ(text(costs->getItem(0)->getChildAt(0), "Text_1"), "10/3");
    for (int i = 0; i < 3; ++i) press("Button_jia");
    EXPECT_EQ(text(popup(), "Text_times"), "2");
    EXPECT_EQ(view().exchangeTimes, 2);
    press("Button_close");
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(costs->numChildren(), 0);

    // None left: the count shows 1 and stays there, and the most is none.
    entry["userExTimes"] = 2;
    view().showCreditsExchangeNode(entry, 1, kLanternFair);
    EXPECT_EQ(text(popup(), "Text_times"), "1");
    press("Button_jia");
    press("Button_jian");
    EXPECT_EQ(text(popup(), "Text_times"), "1");
    press("Button_1");
    EXPECT_EQ(text(popup(), "Text_times"), "0");
}

TEST_F(MallViewExchange, AnExchangeGrantsOnceEvenAfterTheViewClosedAndARefusalNothing) {
    view().refreshConditionList(kLanternFair);
    const int herbs = history->getConsumeGoodNum(kHerbRow);
    tap(row(kHerbs), "btn_exchange");
    press("Button_jia");
    press("Button_qd");
    step(90);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(account()["specialGoods"]["100001"], 6);
    EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), herbs + 2 * kHerbsInOne);
    EXPECT_EQ(text(row(kHerbs), "text_leftTimes"), "Exchanges left: 3") << "drawn again after the reply";

    // Four are more than the three left: the service refuses, and the popup stays.
    Json::Value tooMany = js::at(qvData->replies->creditsExchangeLists[1], kHerbs);
    view().sendCreditsExchangeRequest(tooMany, 4, 1, kLanternFair);
    step(90);
    EXPECT_EQ(account()["specialGoods"]["100001"], 6);
    EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), herbs + 2 * kHerbsInOne);

    // A reply that finds the view closed still grants.
    view().sendCreditsExchangeRequest(tooMany, 1, 1, kLanternFair);
    view().remove();
    step(90);
    EXPECT_EQ(account()["specialGoods"]["100001"], 4);
    EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), herbs + 3 * kHerbsInOne);
}

// An exchange that the service made and whose answer was lost leaves its popup open with the figures that the
// service's counts, read again, now show: the credits that it took and the exchanges left, so that the popup offers
// no more than the service still allows.
TEST_F(MallViewExchange, APopupLeftOpenByAnExchangeAnsweredUnheardShowsTheServicesCounts) {
    view().refreshConditionList(kLanternFair);
    tap(row(kHerbs), "btn_exchange");
    const int left = view().exchangeTimesLeft;
    press("Button_jia");
    support::answerWith(service(), "/siexchange/exchange", support::Answer::Lost);
    press("Button_qd");
    step(120);
    support::answerNormally(service(), "/siexchange/exchange");
    ASSERT_EQ(account()["specialGoods"]["100001"], 6) << "the service made the exchange";
    ASSERT_TRUE(popup()->isVisible());
    auto* costs = widgets::require<widgets::PageView>(popup(), "PageView_1");
    EXPECT_EQ(text(costs->getItem(0)->getChildAt(0), "Text_1"), "6/2") << "the credits held";
    EXPECT_EQ(view().exchangeTimesLeft, left - 2) << "the exchanges left";
    EXPECT_EQ(text(popup(), "Text_times"), "1");
}

TEST_F(MallViewExchange, ConditionsCountGoodsThatNoItemNamesAndGoodsShowTheirPictures) {
    const Json::Value& entries = qvData->replies->creditsExchangeLists[1];
    std::string reason;
    EXPECT_FALSE(ShoppingMallViewImp::isCreditsPreConditionOk(js::at(entries, kSealHolders), reason));
    EXPECT_EQ(reason, "You need Seal of Rank (1 of them) to exchange this.");
    // Row 4 wants a Seal of Rank or goods 98765, which no item names but a purchase still counts.
    qvData->accountBuy->SetPayTimes(98765, 1);
    EXPECT_TRUE(ShoppingMallViewImp::isCreditsPreConditionOk(js::at(entries, 4), reason));

    EXPECT_EQ(ShoppingMallViewImp::rewardImagePath(kLanternToken).rfind("SpecialItem/", 0), 0u);
    EXPECT_EQ(ShoppingMallViewImp::rewardImagePath(22).rfind("Items/", 0), 0u);
    EXPECT_EQ(ShoppingMallViewImp::rewardImagePath(99999), "");
    EXPECT_EQ(ShoppingMallViewImp::rewardImagePath(250000), "");
}

TEST_F(MallViewExchange, ADetailKeepsOpenForATouchOnItsPanelAndClosesForOneBeside) {
    view().showRewardDetail(250000);
    auto* panel = widgets::find(engine::Director::getInstance()->getRunningScene(), "view_zhenpindetail");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel, "text_name"), "") << "no goods at all";
    auto* background = dynamic_cast<widgets::Widget*>(panel->getParent());
    engine::Ref<engine::Node> root(background->getParent());
    // A touch on the panel reaches the background too, which then stays.
    widgets::require<widgets::Widget>(panel, "load_img")->emit(widgets::EventType::Click);
    background->emit(widgets::EventType::Click);
    EXPECT_NE(root->getParent(), nullptr);
    EXPECT_FALSE(ShoppingMallViewImp::detailTouched);
    background->emit(widgets::EventType::Click);
    EXPECT_EQ(root->getParent(), nullptr);
}

}  // namespace
