/*
 * Drives the treasure hunt by scripted taps and checks its purchases, its layout and its short
 * number texts. The base fixture logs an account in with 40 gold and waits for the activity to
 * load through SearchDragonsCtrl before a test opens XunLongTanBaoController. A purchase is then
 * judged by the activity's Completion count and by the gold and goods in history. The tall fixture
 * repeats that preparation at 1024 by 768 and measures boxes on the screen, while the number texts
 * need the sample data alone.
 */
#include <gtest/gtest.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "platform/engine/scene/Node.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/ScreenBoxes.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/treasure_hunt/TreasureHuntRules.h"
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"

namespace {

constexpr const char* kToken = "hunting";
constexpr int kHerbs = 1;  // the market's Healing Herbs, 30 gold each, five at most

class TreasureHuntTest : public support::RunningGame {
protected:
    explicit TreasureHuntTest(Setup chosen = {.variant = "modern"}) : RunningGame(std::move(chosen)) {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        // The account on the service and the client's history each hold their own gold, so both
        // are set to 40. One herb at 30 can be paid and leaves 10, too little for another.
        logIn(kToken, {{"name", "Ada"}, {"gold", 40}});
        history->SetGold(40);
        bool loaded = false;
        // The callback writes to a local variable, so the wait must outlast the answer before
        // SetUp returns. The assertion is fatal, which keeps the test body from running without
        // the shop goods that bought() looks up.
        SearchDragonsCtrl::getInstance()->getSearchDragonsAct([&] { loaded = true; });
        play("wait 10");
        ASSERT_TRUE(loaded);
    }

    static int bought() { return SearchDragonsCtrl::getInstance()->activity.m_actShopGoods.at(kHerbs).Completion; }
};

}  // namespace

TEST_F(TreasureHuntTest, AMarketPurchaseThatTheScreenOutlivesIsStillGrantedAndOneThatTheGoldCannotPayIsRefused) {
    const int herbs = history->getgoodnum(20);
    XunLongTanBaoController::getInstance();
    play("wait 5\ntap list_acts/item_tab[2]\nwait 5\ntap btn_gouMai");
    // The screen is closed with no wait after the tap, so the answer has to be applied without the
    // screen that asked for it.
    XunLongTanBaoController::current()->close();
    play("wait 20");
    EXPECT_EQ(bought(), 1);
    EXPECT_EQ(history->GetGold(), 10);
    EXPECT_GT(history->getgoodnum(20), herbs);
    play("tap btn_queDing\nwait 5");

    // Above the VIP level the client sends two without testing its gold; the service holds 10 and refuses both.
    modConst->OPEN_XLTBVIP = 1;
    qvData->vipLv = 1;
    XunLongTanBaoController::getInstance();
    // Two herbs cost 60 against the 10 left, so count and gold must stay as the first purchase
    // left them.
    play("wait 5\ntap list_acts/item_tab[2]\nwait 5\ntap btn_shuLiangJia\ntap btn_gouMai\nwait 20");
    play("expect text \"Not enough gold.\"");
    EXPECT_EQ(bought(), 1);
    EXPECT_EQ(history->GetGold(), 10);
}

// On a screen of 4:3 the hunt keeps its place: as wide as the screen and in its middle, with the market's desk and its
// frame inside the view.
class TallTreasureHunt : public TreasureHuntTest {
protected:
    TallTreasureHunt() : TreasureHuntTest(Setup{.variant = "modern", .width = 1024, .height = 768}) {}
};

TEST_F(TallTreasureHunt, TheMarketStandsInsideItsFrameInTheMiddleOfTheScreen) {
    XunLongTanBaoController::getInstance();
    play("wait 5\ntap list_acts/item_tab[2]\nwait 5");
    const engine::Size screen = visibleSize();
    ui::Component* view = XunLongTanBaoController::current()->component();
    const engine::Rect frame = support::screenBoxOf(view);
    EXPECT_NEAR(frame.size.width, screen.width, 1);
    EXPECT_NEAR((frame.minY() + frame.maxY()) / 2, screen.height / 2, 1);
    const engine::Rect desk = support::screenBoxOf(view->getChild("n7")),
                       blue = support::screenBoxOf(view->getChild("n12"));
    // The boxes are checked as a chain, list in n12, n12 in n7 and n7 in the view, so an overflow
    // is reported at the part that causes it.
    support::expectWithin(support::screenBoxOf(view->getChild("n0")), frame, "n0");
    support::expectWithin(desk, frame, "n7");
    support::expectWithin(blue, desk, "n12");
    support::expectWithin(support::screenBoxOf(ui::require(view, "list_shangPinList")), blue, "list_shangPinList");
    shot("hunt-market-tall");
}

// The exchange's popup shades the whole of the screen, beside the hunt's tabs and above and below its view.
TEST_F(TallTreasureHunt, TheExchangePopupShadesTheWholeScreen) {
    XunLongTanBaoController::getInstance();
    play("wait 5\ntap list_acts/item_tab[3]\nwait 5\ntap n3 text \"Storm Charm\"\nwait-for n8\nwait 5");
    const ui::Object* popup = ui::require(XunLongTanBaoController::current()->component(), "n14/n8");
    ASSERT_TRUE(popup->isVisible());
    support::expectCoversScreen(support::screenBoxOf(popup->getChildAt(0)), visibleSize(), "the exchange's shade");
    shot("hunt-exchange-tall");
}

using TreasureHuntRules = support::SampleWorld;

TEST_F(TreasureHuntRules, TenThousandsAreShortenedWithOneDecimalFromARemainderAbove1000) {
    // 11000 leaves exactly 1000 over 10000 and still reads 10k, while 11001 reads 11k. The rest is
    // cut and not rounded, so 19999 stays at 19k.
    for (const auto& [n, text] : std::initializer_list<std::pair<int, std::string>>{
             {9999, "9999"}, {10000, "10k"}, {11000, "10k"}, {11001, "11k"}, {12345, "12k"}, {19999, "19k"}})
        EXPECT_EQ(treasure_hunt::getResNum(n), text) << n;
}
