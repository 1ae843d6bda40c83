/*
 * Drives the discount tab of the activity screen through its widgets and checks the result against
 * the service's store and the player's history. The fixture gives both sides the same gold and
 * turns the tab's switch on; a test then changes the store or the replies, opens the tab and reads
 * cells by their place in the list. Buying goes from a cell's button to a popup that counts
 * pieces, and from its confirm button to the service. The settle calls let answers arrive before
 * anything is read.
 */
#include <algorithm>
#include <cmath>

#include <json/value.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/Director.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "support/StandInAnswers.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"
#include "ui/common/ComformScreenController.h"

namespace {

// The sample's bargains: the Seal of Rank (2 at 30 gold), the Elixir (5 at 12) and three Spring Waters (3 at 10).
constexpr int kGold = 500;
// These also serve as cell places while nothing is sold out. Once the seal, record 0, is gone the
// cells move up by one: the Spring Water is then cell 1 but still record 2.
constexpr int kElixir = 1, kSpringWater = 2;  // records, in table order
constexpr int kSpringWaterRow = 22;           // item row

using View = ActivityViewImplement;
using activity_tabs::controller;
using activity_tabs::view;

class DiscountShopTab : public support::OnlineWorld {
protected:
    // Gold goes into the history and into the service's account alike. Opening the tab shows the
    // service's amount, so a difference between them would change the history's gold.
    DiscountShopTab() {
        history->InitHistory();
        // Read before it is overwritten, as the destructor puts this value back: modConst outlives
        // the fixture and other tests read it.
        wasOpen = modConst->Open_DiscountShop;
        modConst->Open_DiscountShop = 1;
        history->SetGold(kGold);
        service.withStore(
            [](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = kGold; });
    }
    ~DiscountShopTab() override { modConst->Open_DiscountShop = wasOpen; }

    int wasOpen = 0;

    void open() {
        // Settles twice, once after the screen is shown and once after the tab is tapped. The
        // result is dropped, so a tab that is not offered shows up in the checks that follow.
        activity_tabs::open(View::TabKind::DiscountShop, [this] { settle(); });
    }
    // Sets how many of the first goods, the seal, the account has bought. Its limit is 2, so a
    // count of 2 sells it out. Call it before open(), which reads the list.
    void buyDiscounted(int count) {
        service.withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["discountBought"]["1"] = count;
        });
    }
    // Walks the rows and the cells within them, so the names come in the order in which cell()
    // counts.
    static std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (widgets::Widget* row : view().discountListView->getItems())
            for (engine::Node* cell : row->getChildren())
                shown.push_back(widgets::require<widgets::Text>(cell, "Text_name")->getString());
        return shown;
    }
    // Four cells make a row: index 2 is row 0, place 2, and index 5 would be row 1, place 1. The
    // cell has to exist.
    static widgets::Widget* cell(int index) {
        return static_cast<widgets::Widget*>(view().discountListView->getItem(index / 4)->getChildren().at(index % 4));
    }
    // The view keeps the popup while it is closed; having a parent is what tells that it is open.
    static std::string popupText(const char* name) {
        return widgets::require<widgets::Text>(view().discountBuyNode.get(), name)->getString();
    }
    static void press(const char* name) {
        widgets::require<widgets::Button>(view().discountBuyNode.get(), name)->click();
    }
    static const DiscountShopMall& record(int at) { return qvData->discountShopMall[at]; }
};

TEST_F(DiscountShopTab, ItListsWhatTheServiceStillSellsWithItsPurchasesLeft) {
    buyDiscounted(2);
    open();
    ASSERT_TRUE(view().discountNode->isVisible());
    EXPECT_EQ(names(), (std::vector<std::string>{"Elixir", "Spring Water x3"})) << "the sold-out seal is not shown";
    ASSERT_EQ(view().discountListView->numChildren(), 1);
    EXPECT_EQ(widgets::require<widgets::Text>(cell(0), "Text_yuanbao")->getString(), "12");
    EXPECT_EQ(widgets::require<widgets::Text>(cell(1), "Text_shuliang")->getString(), "3");
    EXPECT_TRUE(widgets::require<widgets::Widget>(cell(1), "Text_shuliang1")->isVisible());
}

TEST_F(DiscountShopTab, ACellsLinesStandApartFromItsPriceAndItsButton) {
    open();
    ASSERT_EQ(names().size(), 3u);
    // Builds the box from two opposite corners in world space. The smaller coordinate and the
    // absolute difference keep it right if a scale mirrors the node and swaps the corners.
    const auto onScreen = [](const char* name) {
        const engine::Node* node = widgets::require<widgets::Widget>(cell(kSpringWater), name);
        const engine::Vec2 corner = node->convertToWorldSpace({});
        const engine::Vec2 far =
            node->convertToWorldSpace({node->getContentSize().width, node->getContentSize().height});
        return engine::Rect(std::min(corner.x, far.x), std::min(corner.y, far.y), std::abs(far.x - corner.x),
                            std::abs(far.y - corner.y));
    };
    // Five lines against two neighbours make ten pairs, and the message names the pair that
    // overlaps.
    for (const char* line : {"Text_name", "Text_1", "Text_xiaoguo", "Text_shuliang1", "Text_shuliang"})
        for (const char* below : {"Button_2", "Text_yuanbao"})
            EXPECT_FALSE(onScreen(line).intersectsRect(onScreen(below))) << line << " runs into " << below;
}

// A supply's kind names its amount, as the shop and the bag do; a goods that is no supply keeps its bare kind.
TEST_F(DiscountShopTab, ASuppliesCellNamesItsAmountBesideItsKind) {
    open();
    ASSERT_EQ(names().size(), 3u);
    const auto kind = [](int at) { return widgets::require<widgets::Text>(cell(at), "Text_1")->getString(); };
    EXPECT_EQ(kind(kElixir), "HP + Full");
    EXPECT_EQ(kind(kSpringWater), "MP +30");
    // The seal is no supply, so its text must equal its plain attribute text, with no amount
    // added.
    EXPECT_EQ(kind(0), HistoryGood(record(0).good_id, record(0).level).GetAttributeInfo()) << "whole";
}

TEST_F(DiscountShopTab, ThePopupCountsWithinWhatIsLeftAndABuyGrantsAndLowersTheCount) {
    open();
    ASSERT_EQ(names().size(), 3u);
    const int waters = history->getConsumeGoodNum(kSpringWaterRow);
    widgets::require<widgets::Button>(cell(kSpringWater), "Button_2")->click();
    ASSERT_TRUE(view().discountBuyNode->getParent());
    EXPECT_EQ(popupText("Text_money_0"), std::to_string(kGold));
    press("Button_Jian");
    EXPECT_EQ(popupText("Text_ShuLiang"), "1") << "never below one";
    // The popup starts at 1, so five presses would come to 6; the count stops at the 3 left. One
    // step down leaves 2, and 2 at 10 gold each cost 20.
    for (int i = 0; i < 5; ++i) press("Button_Jia");
    EXPECT_EQ(popupText("Text_ShuLiang"), "3") << "no more than the three left";
    press("Button_Jian");
    EXPECT_EQ(popupText("Text_money"), "20");
    press("Button_QueDing");
    EXPECT_FALSE(view().discountBuyNode->getParent());
    settle();
    settle();
    EXPECT_EQ(history->GetGold(), kGold - 20);
    // A purchase counts packs while the bag counts pieces, so the two bought are multiplied by the
    // record's number of pieces.
    EXPECT_EQ(history->getConsumeGoodNum(kSpringWaterRow), waters + 2 * record(kSpringWater).num)
        << "the bought pieces come with the gold they cost";
    ASSERT_EQ(names().size(), 3u);
    EXPECT_EQ(widgets::require<widgets::Text>(cell(kSpringWater), "Text_shuliang")->getString(), "1");
}

TEST_F(DiscountShopTab, ARefusedPurchaseTakesNothingAndSaysSo) {
    // Too little for the elixir at 12, and written before open() so that the tab reads it. The
    // history still holds 500 until then, which makes the 10 checked below the service's own
    // figure.
    service.withStore([](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = 10; });
    open();
    const int gold = history->GetGold();
    EXPECT_EQ(gold, 10) << "the tab shows the service's gold";
    const int elixirs = history->getConsumeGoodNum(record(kElixir).good_id);
    widgets::require<widgets::Button>(cell(kElixir), "Button_2")->click();
    press("Button_QueDing");
    settle();
    settle();
    EXPECT_EQ(history->GetGold(), gold) << "the service has too little gold and sells nothing";
    EXPECT_EQ(history->getConsumeGoodNum(record(kElixir).good_id), elixirs);
    EXPECT_TRUE(ComformScreenController::getInstance()->isVisible());
}

// The gold panel's records met by answers that are not the service's records, or by its refusal: the panel keeps the
// gold that the game read, where other JSON showed none, and the records' version stays, where it was set to nought.
TEST_F(DiscountShopTab, AGoldPanelWithoutTheRecordsKeepsTheGoldAndTheirVersion) {
    using support::Answer;
    // A value other than nought, so that a reset by one of the answers shows.
    qvData->payRecordVer = 7;
    for (const Answer answer : {Answer::OtherJson, Answer::Refusal, Answer::RefusalWithoutWords, Answer::Portal,
                                Answer::Empty, Answer::ErrorPage}) {
        SCOPED_TRACE(support::nameOf(answer));
        support::answerWith(service, "/Download", answer);
        open();
        settle();
        EXPECT_EQ(widgets::require<widgets::Text>(view().discountNode.get(), "Text_6")->getString(),
                  std::to_string(kGold));
        EXPECT_EQ(qvData->payRecordVer, 7);
        // Each round ends with normal answers and a closed screen, so that the next kind of answer
        // meets a newly opened tab.
        support::answerNormally(service, "/Download");
        controller().show(false);
        settle();
    }
}

}  // namespace
