/*
 * Checks the rules that items, generals and turntables apply to their own fields, and what tables
 * answer outside their size. The item tests use the game fixture because effect names come from
 * dicSeid and kinds from dicItemType. The others build their records on the spot and need no game
 * state.
 */
#include <json/value.h>

#include "BareGame.h"
#include "core/JsonAccess.h"
#include "data/codes/ItemKind.h"

namespace {

using ItemRules = BareGame;

// Works on its own copy of the levels and writes each grade over its level, so the result keeps
// the order of the input.
std::vector<int> gradesAt(const GoodAttr& item, std::vector<int> levels) {
    for (int& level : levels) level = item.GetGoodsGrade(level);
    return levels;
}

TEST_F(ItemRules, GradesFollowTheThresholds) {
    GoodAttr item;
    EXPECT_EQ(item.GetGoodsGrade(99), 1);

    item.super1_seid = item.super2_seid = {7};
    // A threshold is passed above it and not at it: with steps of 10, level 10 is still grade 1
    // and 11 is grade 2.
    item.up_level = 10;
    item.up_2level = {0, 2};
    EXPECT_EQ(gradesAt(item, {10, 11, 20, 21, 30, 31, 40, 41}), (std::vector{1, 2, 2, 3, 3, 4, 4, 5}));
    // These lists hold the thresholds themselves. One entry ends at grade 2, three entries still
    // end at 3, and four entries reach 5.
    item.up_2level = {5};
    EXPECT_EQ(gradesAt(item, {5, 6, 99}), (std::vector{1, 2, 2}));
    item.up_2level = {5, 15, 25};
    EXPECT_EQ(gradesAt(item, {15, 16, 99}), (std::vector{2, 3, 3}));
    item.up_2level = {5, 15, 25, 35};
    EXPECT_EQ(gradesAt(item, {5, 6, 15, 16, 25, 26, 35, 36}), (std::vector{1, 2, 2, 3, 3, 4, 4, 5}));
    item.super2_seid.clear();
    EXPECT_EQ(gradesAt(item, {35, 36}), (std::vector{4, 3}));
}

TEST_F(ItemRules, PastAThresholdItShowsTheNextGradesEffect) {
    data.dicSeid[3].Info = "sharp";
    data.dicSeid[4].Info = "sharper";
    GoodAttr& sword = data.dicItem.push_back();
    sword.up_level = 3;
    sword.seid = {3};
    sword.mid_seid = {4, 3};
    sword.seid_info = "first";
    sword.mid_info = "second";
    EXPECT_EQ(sword.GetSpecialEffectInfo(3), "sharp");
    EXPECT_EQ(sword.GetSeidInfo(3), "first");
    EXPECT_EQ(sword.GetSpecialEffectInfo(4), "sharper");
    EXPECT_EQ(sword.GetSeidInfo(4), "second");
    EXPECT_EQ(sword.GetSpecialEffectInfo(7), "---");
    // A first effect of 0 counts as none, and then the next grade's effect is not shown either,
    // though mid_seid still holds it.
    sword.seid = {0};
    EXPECT_EQ(sword.GetSpecialEffectInfo(4), "---");
}

TEST_F(ItemRules, TheTypeDecidesTheKind) {
    data.dicItemType.resize(4);
    // Types 1 and 3 share a position, yet the cases expect kinds 1 and 0, so the position alone
    // does not decide.
    data.dicItemType.find(1)->itpos = data.dicItemType.find(3)->itpos = 1;
    data.dicItemType.find(2)->itpos = 2;
    const struct {
        int itid, kind, useItem;
    } cases[] = {{0, 4, 0},   {1, 1, 0},   {2, 2, 0},   {3, 0, 0},   {899, 0, 0},
                 {900, 0, 1}, {990, 0, 1}, {991, 0, 0}, {998, 0, 1}, {999, 16, 1}};
    for (const auto& expected : cases) {
        GoodAttr item;
        item.itid = expected.itid;
        item.InitGoodsType();
        EXPECT_EQ(item.goodsType, expected.kind) << expected.itid;
        EXPECT_EQ(item.useItem, expected.useItem) << expected.itid;
    }
}

TEST_F(ItemRules, OnlyEquipmentGrowsItsEffectValue) {
    GoodAttr item;
    EXPECT_EQ(item.GetEffectInfo(1), "---");
    item.special_power = 5;
    EXPECT_EQ(item.GetEffectInfo(1), "+5");
    item.power = 10;
    // Equipment gains up_val for each level above the first: 10 + 2 * (3 - 1) = 14. Before the
    // item is a weapon the same level shows the bare 10. The sign comes from ueid.
    item.up_val = 2;
    EXPECT_EQ(item.GetEffectInfo(3), "+10");
    item.goodsType = GoodAttr::kWeapon;
    EXPECT_EQ(item.GetEffectInfo(3), "+14");
    item.ueid = ItemKind::EnemyLowerFortune;
    EXPECT_EQ(item.GetEffectInfo(3), "-14");
}

// A write outside the size is dropped and does not grow the list, and a read there gives 0. The
// last check goes through a missing row, which has to answer like an empty table.
TEST(Records, TablesAreSafeOutsideTheirSize) {
    NumberList list = {4, 5};
    list.set(2, 9);
    list.set(-1, 9);
    EXPECT_EQ(list, (NumberList{4, 5}));
    EXPECT_EQ(list[2], 0);
    EXPECT_EQ(list[-1], 0);
    EXPECT_EQ(Table<GoodAttr>().find(kNoRow), nullptr);
    EXPECT_EQ(Table<Table<uint8_t>>()[3][7], 0);
}

TEST(Records, AGeneralsNameEndsAtItsFirstDigit) {
    ActorAttr general;
    for (const auto& [name, shown] : {std::pair{"Archer12b", "Archer"}, {"3rd", ""}, {"弓兵", "弓兵"}}) {
        general.name = name;
        EXPECT_EQ(general.getActorName(), shown);
    }
}

TEST(Records, AMalformedTurntableFailsAndKeepsThePreviousOne) {
    LuckyTableItem lucky;
    // The text must parse before loadJsonValue sees it, so a false can come from either step; the
    // refused texts below are valid JSON and fail in the second.
    const auto load = [&](std::string_view text) {
        Json::Value value;
        return js::parse(text, value) && lucky.loadJsonValue(value);
    };
    ASSERT_TRUE(load(R"([{"drawID": 1}, {"drawID": 2, "cost": 30, "drawItemList":
        [{"itemID": 8, "itemNum": 2, "itemLevel": 1, "isSpclItem": 0, "weight": 5}]}])"));
    EXPECT_FALSE(load(R"({"drawID": 3})"));
    // The weight is text here, and this one field is enough to refuse the whole load.
    EXPECT_FALSE(load(R"([{"drawID": 4, "drawItemList":
        [{"itemID": 8, "itemNum": 2, "itemLevel": 1, "isSpclItem": 0, "weight": "5"}]}])"));

    // Writing the kept table out and reading it back checks both directions, and draw 2 shows that
    // the refused loads left it alone.
    const auto reread = LuckyTableItem::QvTurnTable::parseJsonValue(lucky.table.toJsonValue());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->drawID, 2);
    EXPECT_EQ(reread->cost, 30);
    ASSERT_EQ(reread->getTurnTableItemSize(), 1);
    EXPECT_EQ(reread->getDataItem(0)->weight, 5);
}

}  // namespace
