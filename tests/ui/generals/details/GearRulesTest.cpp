/*
 * Checks the rules that decide which gear, growth items and accessories a general is offered, and
 * what effect a piece has. The tests put goods into the shared history, read or edit the item
 * table in qvData, and compare what the gear functions return. The fixture starts from two joined
 * generals and an empty goods list, so the pieces listed are those a test adds.
 */
#include <gmock/gmock.h>

#include "data/ChessData.h"
#include "data/codes/ItemKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/SampleWorld.h"
#include "ui/generals/details/GearRules.h"

namespace {

using namespace support::sample;

constexpr int kSteelSword = 1, kSteelLance = 3, kFirePot = 25, kIronroot = 27, kEmberJade = 33, kTideJade = 34;
constexpr int kHealingHerb = 20;

class GearRules : public support::SampleWorld {
protected:
    void SetUp() override {
        history->InitHistory();
        for (const int general : {kAren, kBrisa}) history->DealActorJoin(general, 5, false);
        // Cleared after the joins, so that nothing they may bring shifts the positions: goods[1]
        // in the first test is the second piece added.
        history->goods.clear();
    }

    static std::vector<int> ids(const std::vector<HistoryGood*>& items) {
        std::vector<int> found;
        for (const HistoryGood* item : items) found.push_back(item->GetGoodID());
        return found;
    }
};

// The item-info table names the general's own pieces, with a quality for him; the last entry for an item decides
// whose it is, and an item that none names counts as the first general's.
TEST_F(GearRules, OrdersCandidatesOwnFirstThenByQualityThenByEffect) {
    for (const int id : {int{kIronSword}, kSteelSword, int{kAshSpear}, int{kDawnbrand}, kSteelSword, kSteelLance})
        history->addGood(HistoryGood(id, 1));
    // Two Steel Swords go in, at positions 1 and 4. The pointer to the earlier one shows that
    // equal pieces keep the order in which they were added, which their ids alone could not tell.
    const HistoryGood* firstSteel = history->goods[1].get();
    const std::vector<HistoryGood*> arens = gear::candidates(*history->actor(kAren), GoodAttr::kWeapon);
    EXPECT_THAT(ids(arens), testing::ElementsAre(kDawnbrand, kSteelSword, kSteelSword, kIronSword));
    EXPECT_EQ(arens[1], firstSteel);
    EXPECT_THAT(ids(gear::candidates(*history->actor(kBrisa), GoodAttr::kWeapon)),
                testing::ElementsAre(kSteelLance, kAshSpear));
    EXPECT_TRUE(gear::candidates(*history->actor(kAren), GoodAttr::kAssist).empty());
}

TEST_F(GearRules, AnEffectGrowsWithLevelAndIsNegativeForAHarmfulKind) {
    const GoodAttr& sword = qvData->dicItem[kSteelSword];
    // Level 1 has the bare power and each level above it adds one up_val, so level 3 adds two.
    EXPECT_EQ(gear::effectValue(HistoryGood(kSteelSword, 3)), sword.power + 2 * sword.up_val);
    EXPECT_EQ(gear::effectValue(HistoryGood(kFirePot, 1)), -qvData->dicItem[kFirePot].power);
}

TEST_F(GearRules, ListsTheGrowthItemsThatTheGeneralMayUse) {
    for (const int id : {kHealingHerb, kIronroot, kEmberJade}) history->setConsumeGoodNum(id, 2, 0);
    EXPECT_THAT(gear::growthItems(*history->actor(kAren)), testing::ElementsAre(kIronroot));

    GoodAttr& scroll = *qvData->dicItem.find(kIronroot);
    scroll.ueid = ItemKind::SkillScroll;
    // The entry is the general's id plus one, which leaves 0 free to let anyone use the scroll, as
    // the last check expects.
    scroll.seid = {kBrisa + 1};
    EXPECT_TRUE(gear::growthItems(*history->actor(kAren)).empty());
    EXPECT_THAT(gear::growthItems(*history->actor(kBrisa)), testing::ElementsAre(kIronroot));
    scroll.seid = {0};
    EXPECT_THAT(gear::growthItems(*history->actor(kAren)), testing::ElementsAre(kIronroot));
}

// The Iron Sword takes both jades first, the Ember Jade second, the Tide Jade third, and nothing fourth.
TEST_F(GearRules, FitsAccessoriesByTheKindsOfAPosition) {
    const GoodAttr& sword = qvData->dicItem[kIronSword];
    const std::vector<bool> open = {gear::isPositionOpen(sword, 0), gear::isPositionOpen(sword, 1),
                                    gear::isPositionOpen(sword, 2), gear::isPositionOpen(sword, 3)};
    EXPECT_THAT(open, testing::ElementsAre(true, true, true, false));
    for (const int id : {kEmberJade, kTideJade}) history->setConsumeGoodNum(id, 1, 0);
    const HistoryGood worn(kIronSword, 1);
    EXPECT_THAT(gear::accessoriesFor(worn, 0), testing::ElementsAre(kEmberJade, kTideJade));
    EXPECT_THAT(gear::accessoriesFor(worn, 1), testing::ElementsAre(kEmberJade));
    EXPECT_THAT(gear::accessoriesFor(worn, 2), testing::ElementsAre(kTideJade));
    EXPECT_TRUE(gear::accessoriesFor(worn, 3).empty());
    // A negative position gives an empty list too, like one past the last.
    EXPECT_TRUE(gear::accessoriesFor(worn, -1).empty());

    // A stored inlay from a damaged save names no row outside the table.
    EXPECT_EQ(gear::inlaid(kEmberJade + 1), &qvData->dicItem[kEmberJade]);
    // The last row is stored as size(), so size() + 1 is the first number past the table.
    for (const int stored : {0, -5, qvData->dicItem.size() + 1, 32767}) EXPECT_EQ(gear::inlaid(stored), nullptr);
}

}  // namespace
