#include <gtest/gtest.h>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "ui/events/treasure_hunt/TreasureHuntRules.h"
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"

namespace {

constexpr const char* kToken = "hunting";
constexpr int kHerbs = 1;  // the market's Healing Herbs, 30 gold each, five at most

class TreasureHuntTest : public support::RunningGame {
protected:
    TreasureHuntTest() : RunningGame("modern") {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken, {{"name", "Ada"}, {"gold", 40}});
        history->SetGold(40);
        bool loaded = false;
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
    play("wait 5\ntap list_acts/item_tab[2]\nwait 5\ntap btn_shuLiangJia\ntap btn_gouMai\nwait 20");
    play("expect text \"Not enough gold.\"");
    EXPECT_EQ(bought(), 1);
    EXPECT_EQ(history->GetGold(), 10);
}

using TreasureHuntRules = support::SampleWorld;

TEST_F(TreasureHuntRules, TenThousandsAreShortenedWithOneDecimalFromARemainderAbove1000) {
    for (const auto& [n, text] : std::initializer_list<std::pair<int, std::string>>{
             {9999, "9999"}, {10000, "10k"}, {11000, "10k"}, {11001, "11k"}, {12345, "12k"}, {19999, "19k"}})
        EXPECT_EQ(treasure_hunt::getResNum(n), text) << n;
}
