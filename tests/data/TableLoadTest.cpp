/*
 * Loads the sample tables, or named variants of them, and checks the rows, lookup maps and derived
 * tables that result. putFile only stores a file, so a test follows it with setTable, addRow,
 * setConstant, reload or ParseData to have it read. The tables feed each other, and a check often
 * looks at another one than was written: classes show up in jobCanUseGood and shop files in
 * goldMallById. Ids in the files mostly count from 1, while the loaded rows count from 0.
 */
#include <gmock/gmock.h>

#include "data/FunctionConst.h"
#include "data/tables/TableRow.h"
#include "data/tables/TrainingMission.h"
#include "support/SampleWorld.h"

using namespace support::sample;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

class TableLoad : public support::SampleWorld {
protected:
    static bool canUse(int job, int item) { return qvData->jobCanUseGood[job][item] != 0; }
};

TEST_F(TableLoad, TheSampleHangsTogether) {
    const ChessData& data = *qvData;
    ASSERT_EQ(data.dicHero.size(), 28);
    for (const ActorAttr& general : data.dicHero) {
        SCOPED_TRACE(general.name);
        // A general's hid must be the index of his own row, or a lookup by hid would find somebody
        // else.
        EXPECT_EQ(&data.dicHero[general.hid], &general);
        const auto usable = [&](int item) { return canUse(general.jobid, item); };
        // Each general must find something his job can use in both default lists.
        EXPECT_TRUE(data.defaultGoodsA.findIf(usable));
        EXPECT_TRUE(data.defaultGoodsB.findIf(usable));
        EXPECT_GT(data.hitType(data.dicJob[general.jobid].atkid).count, 0);
        // Effect 0 stands for no effect and needs no row in dicSeid.
        for (const int effect : general.seid) EXPECT_TRUE(effect == 0 || data.dicSeid.contains(effect));
    }
    for (const SkillAttr& skill : data.dicSkill) {
        // Only 0 is wrong here, since a negative count is a valid pattern, such as one that covers
        // the whole map.
        EXPECT_NE(data.mpSe[skill.mpid].count, 0) << skill.name;
        EXPECT_TRUE(data.dicSkillAct.inRange(skill.skill_act)) << skill.name;
    }
    EXPECT_EQ(data.defaultGoodsB[0], modConst->WEAPON_NUM);
    EXPECT_EQ(data.treasureGoodNum, 5);
    EXPECT_EQ(modConst->firstMarkedGoodIndex, kHerb);
    EXPECT_EQ(modConst->markedGoodCount, 166);
    EXPECT_EQ(data.talkActors[3].actorId, TalkActor::kEmpty);
}

TEST_F(TableLoad, JobsGetTheValuesOfTheirClass) {
    // The values are written for classes but looked up by job, so a job further into a class, such
    // as kRider + 2, must have received them too.
    EXPECT_EQ(qvData->dicJobWalk[kRider + 2][kForest], 3);
    EXPECT_EQ(qvData->dicJobWalk[kBrigand + 2][kForest], 1);
    EXPECT_EQ(qvData->dicJobTerrain[kRider][kHill], 8);
    EXPECT_EQ(qvData->jobSkillMap.rowOrEmpty(kScholar).at(kMoonveil), 10);
    // The first index is the type of the skill and not the skill itself, so skills of one type
    // share their terrain.
    EXPECT_EQ(qvData->skillLandInfo[qvData->dicSkill[kEmber].type][kForest], 1);
    EXPECT_EQ(qvData->skillLandInfo[qvData->dicSkill[kEmber].type][kRiver], 0);
}

TEST_F(TableLoad, TheTablesDecideWhoWearsWhat) {
    EXPECT_TRUE(canUse(kFootman + 1, kIronSword));
    EXPECT_FALSE(canUse(kRider, kIronSword));
    EXPECT_TRUE(canUse(kRider + 2, kSpurs));
    EXPECT_FALSE(canUse(kBowman, kSpurs));
    EXPECT_TRUE(canUse(kNovice, kLantern));

    // The row added below has good_id 34 and so lands at index 33.
    constexpr int kRidersSword = 33;
    addRow("dic_item", R"({"good_id": 34, "itid": 1, "cid": "2"})");
    EXPECT_TRUE(canUse(kFootman, kRidersSword));
    EXPECT_FALSE(canUse(kRider, kRidersSword));
    // With EQUIPMENT_AI off the footman may use the new sword and the rider may not. Turned on,
    // the cid of 2 lets the rider use it and shuts the footman out, while the iron sword stays
    // with the footman.
    setConstant("EQUIPMENT_AI", 1);
    EXPECT_FALSE(canUse(kFootman, kRidersSword));
    EXPECT_TRUE(canUse(kRider, kRidersSword));
    EXPECT_TRUE(canUse(kFootman, kIronSword));
}

TEST_F(TableLoad, ClassesAndJobsOutsideTheirTablesAreSkipped) {
    // Class 1 starts at job 17 and its 900 jobs run past the end of the job table; class 2 starts
    // at job 0, before the first. Job 17 is row 16, so the rows from 16 to the end get the values
    // and the earlier ones get none. The items also name classes 77 and 999, which have no row.
    putFile("json/dic_job_class.json",
            R"([{"cid": 1, "jobid": 17, "cval": 900}, {"cid": 2, "jobid": 0, "cval": 3}, {}])");
    setTable("dic_item",
             R"([{"good_id": 1, "itid": 0, "cid": "1,2,77"}, {"good_id": 30000, "itid": 0, "cid": "999"}])");
    for (int job = 0; job < qvData->dicJob.size(); ++job) {
        EXPECT_EQ(canUse(job, 0), job >= 16) << job;
        EXPECT_EQ(qvData->dicJobWalk[job][kPlain], job >= 16) << job;
    }
}

TEST_F(TableLoad, ABadFileCostsOnlyItsOwnTable) {
    for (const char* content : {"", "[{", R"({"content": "no array"})"}) {
        setTable("tips", content);
        EXPECT_THAT(qvData->tips, IsEmpty()) << content;
        EXPECT_FALSE(qvData->dicHero.empty());
    }
    // The 7 is no object but still takes index 0, so the buff is found at 1. In its fields, text
    // or an array read as a number gives 0, 2.9 is cut to 2, true gives 1, and a number read as
    // text gives an empty text.
    setTable("dic_buff", R"([7, {"id": "3", "round": 2.9, "name": 5, "max_num": true, "seid": []}])");
    const BuffInfo& buff = qvData->dicBuff[1];
    EXPECT_EQ(std::tie(buff.id, buff.round, buff.name, buff.max_num, buff.seid), std::make_tuple(0, 2, "", 1, 0));
}

TEST_F(TableLoad, SomeTablesWaitForTheirSwitch) {
    putFile("json/dic_sounds.json", R"([{"id": 1, "name": "CLICK_BUTTON", "addr": "a.wav"}])");
    putFile("json/dic_dispatch_limit.json", R"([{"hid": 3}])");
    setTable("cloud_upload", R"([{"check_id": "short"}, {"check_id": ")" + std::string(100, 'x') + "\"}]");
    // The files are there, but nothing may come from them while the switches are off, and a job
    // has no attack sound.
    EXPECT_EQ(qvData->dicSounds.size() + qvData->dicDispatchLimit.size() + qvData->cloudUpload.size(), 0u);
    EXPECT_EQ(qvData->dicJob[0].soundAtk, -1);

    // The switches are set in memory and not in the constants file, so ParseData is called
    // directly and has to respect them as they stand. The two check ids, one of 5 characters and
    // one of 100, then give a single entry.
    modConst->NEW_PLAY_SOUNDS = modConst->EDITION_BUST_PORTRAITS = modConst->SPECIAL_CLOUDFILE_UPLAD = 1;
    qvData->ParseData();
    EXPECT_EQ(qvData->dicSounds[0].addr, "a.wav");
    EXPECT_EQ(qvData->dicDispatchLimit[0].hid, 2);
    EXPECT_EQ(qvData->cloudUpload.size(), 1u);
    EXPECT_EQ(qvData->dicJob[0].soundAtk, 0);
}

TEST_F(TableLoad, ASecondModuleInheritsNoLeftovers) {
    putFile("json/dic_goldMall_1.json", R"([{"gold_id": 1}])");
    putFile("json/dic_straight_skill_ability.json", R"([{"ability_id": 0}])");
    reload();
    putFile("json/dic_item.json", R"([{"good_id": 1, "itid": 999}])");
    putFile("json/dic_straight_skill_ability.json", "[]");
    putFile("json/dic_skill.json", "");
    // The tables are read a second time into the same qvData, so a list that was not cleared first
    // would show. goldMallAdditional must hold 1 row and not 2, and the marked goods are counted
    // again from the single item left.
    qvData->ParseData();
    EXPECT_EQ(qvData->goldMallAdditional.size(), 1);
    EXPECT_EQ(qvData->firstFlaggedGoodIndex, 0);
    EXPECT_EQ(modConst->markedGoodCount, 1);
    // The skill file is empty this time, so the skills of the earlier load stay. Their links into
    // the ability table must not, because that table has been read again and now holds nothing.
    EXPECT_EQ(qvData->dicSkill[kEmber].name, "Ember");
    EXPECT_EQ(qvData->dicSkill[kEmber].straightAbility, nullptr);
}

TEST_F(TableLoad, TheOwnHerosNameIsCutBetweenCharacters) {
    // Surname and name join to eight characters, of which six are kept. The cut name is what
    // getNameFromHeroID gives for this general, while ownHeroName still holds the name from the
    // sample.
    putFile("dic_ownhero.json", R"([{"hid": 3, "surname": "一二三四五", "name": "六七八"}])");
    setTable("dic_Famehero", R"([{"hid": 1, "name": "First", "spid": "4"}])");
    EXPECT_EQ(qvData->getNameFromHeroID(3), "一二三四五六");
    EXPECT_EQ(qvData->ownHeroName, "Corwen");

    // This list is filled on request and not by start-up. One row in the file still gives ten
    // entries, and entry 2, for hid 3, carries the own hero's name.
    qvData->getDicFameHero();
    EXPECT_EQ(qvData->dicFamehero.size(), 10);
    EXPECT_THAT(qvData->dicFamehero[0].spid, IsEmpty());
    EXPECT_EQ(qvData->dicFamehero[2].name, "一二三四五六");
}

TEST_F(TableLoad, LevelRangesFallBackAndStopAtTheCap) {
    setTable("dic_level_exp", R"([
        {"type": 1, "level_exp": [{"start_level": -5, "end_level": 2, "experience": 50},
                                  {"start_level": 3, "end_level": 3}, {"start_level": 4, "end_level": 4, "experience": 80}]},
        {"type": 2, "level_exp": [{"start_level": 2, "end_level": 2147483647, "experience": 9},
                                  {"start_level": 2, "end_level": 2, "experience": 1}]},
        {"type": "3"}])");
    // The range from -5 to 2 fills levels 1 and 2 with 50. Level 3 has a range without an
    // experience and level 5 has no range, so both fall back to 100.
    EXPECT_THAT(std::span(qvData->levelExpA.rows()).first(5), ElementsAre(50, 50, 100, 80, 100));
    // The range ending at 2147483647 stops at the level cap, here 3. The later range for level 2
    // does not replace the 9 already there.
    EXPECT_THAT(qvData->levelExpB, ElementsAre(100, 9, 9));
    // The type is the text "3" and not the number, so its table stays empty.
    EXPECT_THAT(qvData->levelExpC, IsEmpty());
}

TEST_F(TableLoad, SkillsKeepTheirDefaultsAndFindTheirAnimation) {
    // Ability 5 is in both files and skill_high 5 finds the straight one, which therefore comes
    // first. Ability 6 exists only as a shooting one, and its move_speed is divided by 1000: 1500
    // gives 1.5.
    putFile("json/dic_straight_skill_ability.json", R"([{"ability_id": 5, "effect_frame_fps": 12}])");
    putFile("json/dic_shoot_skill_ability.json", R"([{"ability_id": 5}, {"ability_id": 6, "move_speed": 1500}])");
    setTable("dic_skill", R"([{"skid": 1, "skill_high": 5},
                              {"skid": 1, "skill_high": 6, "cooldown": "3,2", "ex_seid": "-2,9", "ex_seid_mark_num": 0}])");
    const SkillAttr &plain = qvData->dicSkill[0], &full = qvData->dicSkill[1];
    EXPECT_THAT(plain.cooldown, ElementsAre(1, 1));
    EXPECT_EQ(plain.ex_seid_mark_num, 100);
    EXPECT_EQ(plain.atkid, kNoRow);
    ASSERT_TRUE(plain.straightAbility && !plain.shootAbility && full.shootAbility);
    EXPECT_EQ(plain.straightAbility->effectFrame.frame_fps, 12);
    EXPECT_EQ(full.shootAbility->move_speed, 1.5f);
    EXPECT_THAT(full.cooldown, ElementsAre(3, 2));
    EXPECT_THAT(full.ex_seid, ElementsAre(-2, 9));
    // An explicit 0 is kept, where the absent field above gives 100.
    EXPECT_EQ(full.ex_seid_mark_num, 0);
    // Both rows have skid 1, and the map leads to the later one.
    EXPECT_EQ(qvData->dicSkillMap.at(0), &full);
}

TEST_F(TableLoad, ItemsHaveDefaultsOfTheirOwn) {
    setTable("dic_item", R"([{"good_id": 0, "battle_value": 9},
                             {"good_id": 2, "itype": 13, "power": 57, "battle_value": 9, "frame": 3, "free": 0}])");
    const auto fields = [](const GoodAttr& item) {
        return std::vector<int>{item.good_id, item.battle_value, item.frame, item.free, item.yun_quality};
    };
    // A good_id of 0 is no row. The frame is lowered by one like an id, so 3 becomes 2, but an
    // absent one stays 0; an absent free gives 1, and a written 0 is kept. The battle_value of 9
    // counts only in the second row.
    EXPECT_THAT(fields(qvData->dicItem[0]), ElementsAre(kNoRow, 0, 0, 1, -1));
    EXPECT_THAT(fields(qvData->dicItem[1]), ElementsAre(1, 9, 2, 0, -1));
    // The key is the item's power, and the row without one is left out.
    EXPECT_THAT(qvData->dicItemMap2, ElementsAre(Pair(57, &qvData->dicItem[1])));
}

TEST_F(TableLoad, ItemEffectsKeepTheirNumbersWhenPicturesAreMissing) {
    addRow("dic_item", R"({"good_id": 34, "item_effect": 30})");
    // The highest item_effect sets the length of the list. Effects without pictures keep an empty
    // animation in their place, so that the numbers after them do not shift and no entry is null.
    ASSERT_EQ(qvData->itemEffectAnimations.size(), 30);
    EXPECT_THAT(qvData->itemEffectAnimations, testing::Each(testing::NotNull()));
}

TEST_F(TableLoad, AStageShopSortsItsGoodsAndKeepsItsSize) {
    putFile("json/dic_gk.json", R"([{"gkid": 1, "gkname": "Ford", "buyid": "501,3,444,13,1,2,", "battle_value": -5}])");
    // The one list in buyid is divided between equipment and usable goods, and each side gets the
    // length set here. With a single usable item, the other two places are filled with kNoRow.
    setConstant("MAX_SHOP_GOOD_NUM", 3);
    const GKInfoAttr& stage = qvData->dicGk[0];
    EXPECT_THAT(stage.shopEquipment, ElementsAre(kAshSpear, kLeatherMail, kIronSword));
    EXPECT_THAT(stage.shopUseItems, ElementsAre(kElixir, kNoRow, kNoRow));
    EXPECT_EQ(stage.battle_value, 0);
    EXPECT_EQ(qvData->getNameFromGKID(0), "Ford");
    EXPECT_EQ(qvData->getNameFromGKID(-1), "");
}

TEST_F(TableLoad, ALaterRowReplacesGoodsAndShopsButKeepsTheirPlace) {
    putFile("json/old.json", R"([{"object_id": 1, "gold_id": 70}])");
    putFile("json/new.json",
            R"([{"object_id": 1, "gold_id": 71, "index": 9}, {"object_id": 2, "gold_id": 72, "index": 5},
                                 {"object_id": 1, "gold_id": 73, "index": 1, "display": "0", "rebuy": 0}])");
    putFile("json/dic_filter_class.json",
            R"([{"shop_id": 4, "list_id": 8}, {"shop_id": 4, "list_id": 3}, {"shop_id": 99, "list_id": 1}])");
    setTable("dic_goldMall_class", R"([{"shop_id": 4, "index": 2, "json_name": "old"}, {"shop_id": 6, "index": 1},
                                       {"shop_id": 4, "index": 0, "json_name": "new"}])");
    // Shop 4 comes twice. Its later row brings the goods of new.json, but its place still follows
    // the first index, 2, and so it stands behind shop 6 with index 1.
    EXPECT_THAT(qvData->goldMallClassIds, ElementsAre(6, 4));
    EXPECT_EQ(qvData->dicGoldMallClass.size(), 2u);
    const MallClass& shop = qvData->dicGoldMallClass.at(4);
    // Object 1 keeps the place of its first index, 9, behind object 2 with 5, although the row
    // that replaced it has index 1.
    EXPECT_THAT(shop.goodsOrder, ElementsAre(2, 1));
    EXPECT_THAT(shop.filterOrder, ElementsAre(3, 8));
    // The entries point into the shop's own goods. Gold ids 70 and 71 belonged to replaced rows,
    // so they must be gone from the map as well.
    EXPECT_THAT(qvData->goldMallById, ElementsAre(Pair(72, &shop.goods.at(2)), Pair(73, &shop.goods.at(1))));
    // The "0" is text and leaves the default of 1, while the number 0 of rebuy is taken.
    EXPECT_EQ(shop.goods.at(1).display, 1);
    EXPECT_EQ(shop.goods.at(1).rebuy, 0);
    EXPECT_EQ(shop.goods.at(1).oncebuymax, -1);
}

TEST_F(TableLoad, NestedTables) {
    putFile("json/dic_tower_war.json", R"([{"tower_id": 2, "war_id": 1},
        {"tower_id": 2, "war_id": 3, "pass_rewards": "100001,102", "pass_rewards_num": "5"}])");
    putFile("json/dic_newgift.json", R"([{"giftid": 1, "gift": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}]}])");
    putFile("json/dic_tujian_chengjiu.json",
            R"([{"id": 1, "type": 4, "rewards": [{"rate": 30, "qdfortune": 6, "seid": "7,8", "gold_id": "2"}]}])");
    putFile("json/dic_skin.json", R"([{"id": 1, "qdmp": 3, "qdatk": 4, "skill": "5", "usehero": "2"}])");
    putFile("json/dic_peiyangclass.json", R"([{"type": 2, "cid": "3,4,"}, {"type": 5, "cid": "1"}])");
    putFile("json/dic_mission.json", R"([{"name": "Aren", "hid": 1, "mission": [{"value": "3,15,"}, {"count": 0}]}])");
    putFile("json/new_mission.json", R"([{"mission_id": 7, "award": 2}])");
    setTable("hero_mission", R"([{"Hid": 3, "mission_id": "7,8"}])");

    // Rewards and numbers are paired by position: 100001 gets 5, and 102 has no number and gets 0.
    EXPECT_THAT(qvData->dicTowerWar.at(2).at(3).passRewards, ElementsAre(Pair(102, 0), Pair(100001, 5)));
    EXPECT_EQ(qvData->dicNewgift[0].gift[2].id, 3);
    const IllustrateRewardData& grade = qvData->dicTujianChengjiu.at(4).rewards.at(30);
    EXPECT_EQ(grade.qdfortune, 6);
    EXPECT_THAT(grade.seid, ElementsAre(7, 8));
    EXPECT_THAT(grade.gold_id, ElementsAre(2));
    const HeroSkin& skin = qvData->heroSkin[0];
    EXPECT_EQ(skin.qdmp, 3);
    EXPECT_EQ(skin.qdatk, 4);
    EXPECT_THAT(skin.skill, ElementsAre(5));
    EXPECT_THAT(skin.usehero, ElementsAre(2));
    // For type 2 the ids in cid are lowered by one, so 3 and 4 become 2 and 3. Type 5 puts nothing
    // into classIds.
    EXPECT_THAT(qvData->dicPeiyangclass[0].skinIds, ElementsAre(2, 3));
    EXPECT_THAT(qvData->dicPeiyangclass[1].classIds, IsEmpty());
    // The general lists missions 7 and 8, but only 7 has a row in new_mission.json.
    EXPECT_THAT(qvData->heroMission.at(3), ElementsAre(testing::Key(7)));
    const auto* hero = qvData->dicMission->findHeroItem("Aren");
    ASSERT_TRUE(hero);
    EXPECT_THAT(hero->missions[0].value, ElementsAre(3, 15));
    // An absent count means 1, while the 0 written in the next mission is kept.
    EXPECT_EQ(hero->missions[0].count, 1);
    EXPECT_EQ(hero->missions[1].count, 0);
    EXPECT_EQ(hero->getMissionItem(1), &hero->missions[1]);
    for (const int outside : {-1, 2}) EXPECT_EQ(hero->getMissionItem(outside), nullptr);
}

TEST_F(TableLoad, OnlyTheFirstBoardEntryRemembersBeingDismissed) {
    // The stored board remembers the dismissal and is matched by its time. In the second load May
    // is only the second entry, so the mark does not come back.
    writable.write("bbs.json", R"([{"time": "May", "isChoose": 1}])");
    setTable("bbs", R"([{"time": "May"}])");
    EXPECT_EQ(qvData->bbs[0].isChoose, 1);
    setTable("bbs", R"([{"time": "June"}, {"time": "May"}])");
    EXPECT_EQ(qvData->bbs[0].isChoose + qvData->bbs[1].isChoose, 0);
}

TEST_F(TableLoad, OlderIdsAreConvertedOnlyWhenThereIsAPredecessor) {
    // Without an old game path an id comes back as it is.
    EXPECT_EQ(qvData->dealAssetMap(DealGoodId, 100), 100);

    funConst->OldGamePath = "old";
    putFile("jsonMap/skin_map.json", R"([{"skin_good_old": "1&2&3", "skin_good_new": "4,5,7"}])");
    reload();
    EXPECT_EQ(qvData->dealAssetMap(DealGoodId, 100), kHerb);
    EXPECT_EQ(qvData->dealAssetMap(DealGoldId, 901), 1);
    // An id that the maps do not list stays unchanged.
    EXPECT_EQ(qvData->dealAssetMap(DealSeid, 55), 55);
    EXPECT_EQ(qvData->assetSpecialFirstId, 100);
    EXPECT_EQ(qvData->assetSpecialLastId, 101);
    // The answer is keyed by the place of the argument, 0 to 2, and a third id of -1 gets no
    // entry.
    EXPECT_THAT(qvData->dealAssetSkinMap(DealGoodId, 1, 2, 3), ElementsAre(Pair(0, 4), Pair(1, 5), Pair(2, 6)));
    EXPECT_THAT(qvData->dealAssetSkinMap(DealGoodId, 4, 5, -1), ElementsAre(Pair(0, 4), Pair(1, 5)));
    EXPECT_THAT(qvData->dealAssetSkinMap(DealGoodId, 4, 5, 9), ElementsAre(Pair(0, 4), Pair(1, 5), Pair(2, 9)));
}

// The bake lets a row have only the declared fields, so a field that the game reads without declaring it could never be
// written.
class DeclaredFields : public support::SampleWorld, public testing::WithParamInterface<const char*> {
protected:
    // GetParam is static and its value is set before the fixture is built, so it can be handed to
    // SampleWorld, the base that is constructed first.
    DeclaredFields() : SampleWorld(GetParam()) {}
};

TEST_P(DeclaredFields, AreAllThatTheGameReads) {
    // Those that start-up leaves to a screen or to a switch.
    qvData->getDicFameHero();
    qvData->getDicDispatchLimit();
    qvData->getDicSounds();
    // The result grows with what has been read, so the loads above have to come first.
    EXPECT_THAT(tables::undeclaredReads(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Variants, DeclaredFields,
                         testing::Values("classic", "oldest", "modern", "newest", "books", "gifts", "packs", "tasks"));

class EncryptedTables : public support::SampleWorld {
protected:
    EncryptedTables() : SampleWorld("modern") {}
};

TEST_F(EncryptedTables, LoadLikePlainOnes) {
    // Stops the test if the variant is not encrypted, because the checks below would then pass on
    // plain tables and show nothing.
    ASSERT_TRUE(funConst->EncryptResource);
    // A row added to an encrypted table must be readable next to the rows that were there before.
    addRow("dic_hero", R"({"hid": 29, "name": "Newcomer"})");
    EXPECT_EQ(qvData->getNameFromHeroID(2), "Brisa Vane");
    EXPECT_EQ(qvData->getNameFromHeroID(29), "Newcomer");
}

}  // namespace
