/*
 * Checks how the newer backpack sorts, filters and describes goods, and how goods from an opened
 * box reach the player. Most tests fill the history by hand, load a BackpackNewStock from it and
 * compare the resulting lists, without any screen. The last one opens the real screen and lets the
 * service deliver, so it depends on waiting for the answers.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "ui/items/BackpackNew.h"
#include "ui/items/backpack/BackpackNewStock.h"
#include "ui/items/backpack/BoxServices.h"

namespace {

using namespace support::sample;
using testing::ElementsAre;
using testing::Field;

constexpr int kSteelSword = 1, kLinenRobe = 14, kForgeCoal = 118;

class BackpackNewTest : public support::RunningGame {
protected:
    // The stock lists worn pieces along with stored ones, so the bag, the consumables and all
    // three equipment places of each general are emptied. Without that the exact lists below would
    // hold pieces of the new game. An id of -1 marks a place as empty.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        history->goods.clear();
        history->clearConsumeGoods();
        for (HistoryActor* general : history->armyActors())
            for (HistoryGood* worn : {&general->weapon, &general->coat, &general->assist}) worn->SetGoodID(-1);
    }
    // The custom name is what lets a test tell two pieces of the same item apart, since it ends up
    // in GoodData::name.
    static HistoryGood& addNamed(int item, const std::string& name) {
        HistoryGood& good = *history->addGood(HistoryGood(item, 1));
        good.hasCustomName = true;
        good.customName = name;
        return good;
    }
    static std::vector<std::string> names(const std::vector<GoodData>& list) {
        std::vector<std::string> result;
        for (const GoodData& piece : list) result.push_back(piece.name);
        return result;
    }
};

TEST_F(BackpackNewTest, OrdersByBattleValueAndEqualValuesComeOutReversed) {
    // Battle values: iron swords 10, the steel sword 16, the robe 7.
    addNamed(kIronSword, "A");
    addNamed(kIronSword, "B");
    addNamed(kSteelSword, "C");
    addNamed(kLinenRobe, "D");
    BackpackNewStock stock;
    // Highest first gives C 16, B 10, A 10, D 7, and ascending gives D 7, B 10, A 10, C 16. The
    // tied swords come out as B before A both ways, the reverse of the order they were added in,
    // so one order is not simply the other read backwards.
    stock.loadEquipmentData({});
    EXPECT_THAT(names(stock.equipShown()), ElementsAre("C", "B", "A", "D"));
    stock.loadEquipmentData({.ascending = true});
    EXPECT_THAT(names(stock.equipShown()), ElementsAre("D", "B", "A", "C"));
    // Category 2 holds the mail and the robes; category 9 is no row, so nothing passes.
    stock.loadEquipmentData({.type = 2});
    EXPECT_THAT(names(stock.equipShown()), ElementsAre("D"));
    stock.loadEquipmentData({.type = 9});
    EXPECT_TRUE(stock.equipShown().empty());
    // The filter narrows only what is shown; the full list keeps its four pieces even when nothing
    // passes.
    EXPECT_EQ(stock.equipAll().size(), 4u);
    stock.loadEquipmentData({.quality = 0, .type = 1});
    EXPECT_THAT(names(stock.equipShown()), ElementsAre("C", "B", "A"));
}

TEST_F(BackpackNewTest, DescribesAPieceWithItsWearerLevelAndSockets) {
    history->DealActorJoin(kAren, 5, false);
    HistoryActor& aren = *history->actor(kAren);
    aren.weapon = HistoryGood(kIronSword, 3);
    // Aren joins after SetUp has emptied the army, so these two places need emptying again to
    // leave the sword as the only piece.
    aren.coat.SetGoodID(-1);
    aren.assist.SetGoodID(-1);
    aren.weapon.accessory1 = 35;
    // A negative socket value is shown as 0, an empty socket, while the 35 in the first one passes
    // through unchanged.
    aren.weapon.accessory2 = -4;
    BackpackNewStock stock;
    stock.loadEquipmentData({});
    ASSERT_EQ(stock.equipAll().size(), 1u);
    const GoodData& sword = stock.equipAll()[0];
    EXPECT_EQ(sword.holderName, qvData->dicHero[kAren].getActorName());
    EXPECT_EQ(sword.amountText, "3");
    // The threshold is looked up with the piece's own level, 3, in the column for plain items.
    EXPECT_EQ(sword.nextExpText, std::to_string(modConst->getLevelExp(ModConst::kPlainItemLevel, 3)));
    EXPECT_EQ(sword.effectLabel, "Kind");
    EXPECT_EQ(sword.kmzValue, 10);
    EXPECT_EQ(sword.enchantSlot1, 35);
    EXPECT_EQ(sword.enchantSlot2, 0);
    EXPECT_EQ(sword.goodId, kIronSword);
}

TEST_F(BackpackNewTest, ConsumablesGoToTheirKindsPage) {
    history->setConsumeGoodNum(kHerb, 4, 0);
    history->setConsumeGoodNum(kIronOre, 2, 0);
    history->setConsumeGoodNum(kForgeCoal, 1, 0);
    // Nine of item 104 are held as well, yet it turns up on none of the pages checked: pages 1 to
    // 3 hold one other item each, and 0 and 4 are empty.
    history->setConsumeGoodNum(104, 9, 0);
    BackpackNewStock stock;
    stock.loadPropData();
    EXPECT_THAT(names(stock.props(1)), ElementsAre("Healing Herb"));
    EXPECT_THAT(names(stock.props(2)), ElementsAre("Forge Coal"));
    EXPECT_THAT(names(stock.props(3)), ElementsAre("Iron Ore"));
    EXPECT_TRUE(stock.props(0).empty());
    EXPECT_TRUE(stock.props(4).empty());
    EXPECT_EQ(stock.props(1)[0].amountText, "4");
}

TEST_F(BackpackNewTest, OpenedGoodsShowOnceAndTheBackKeyLeavesTheScreen) {
    BackpackNew* backpack = BackpackNew::getInstance();
    backpack->show(true);
    step(2);
    EXPECT_EQ(BackpackNew::getInstance(), backpack);
    play("key back\nwait 2");
    // The back key does not close this screen; close() does so further down. The assertion also
    // guards the pointer, which is used again below.
    ASSERT_EQ(BackpackNew::current(), backpack);
    // The box opened by the service, which owes its herbs until their receipts fetch them.
    service().withStore([](service::Store& store) {
        // Owes the account five pieces, matching the 2 + 3 that the answer below lists in two
        // entries for the same goods.
        service::owePieces(service::RowsForTests(store).accounts()[qvData->playerToken], 21, 5);
    });
    nlohmann::json answer{{"goods", {{{"gid", 21}, {"num", 2}}, {{"gid", 21}, {"num", 3}}}}};
    const int before = history->getConsumeGoodList()[kHerb];
    boxes::takeOpenedGoods(answer);
    play("wait 20");
    // Exactly five more: the two entries add up, and the goods are not counted a second time when
    // their receipts arrive.
    EXPECT_EQ(history->getConsumeGoodList()[kHerb], before + 5);
    // The equipment page shows no consumables.
    EXPECT_TRUE(backpack->propShown().empty());
    backpack->close();
    step(2);
    EXPECT_EQ(BackpackNew::current(), nullptr);
    // With no current screen left, getInstance makes a new one, whose filter starts out at all
    // kinds again.
    EXPECT_EQ(BackpackNew::getInstance()->filter().type, BackpackNewStock::kAll);
}

}  // namespace
