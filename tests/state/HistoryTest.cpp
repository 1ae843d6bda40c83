/*
 * Runs the rules of the shared history object against worked results: who joins or leaves the
 * army, who is found on the field, how levels follow from the army, and what becomes of items,
 * names and notes. The tests build their scene with place, DealActorJoin or direct writes to
 * fields, and switch rules through modConst, qvData and history->var. Several change a setting or
 * a general halfway and ask again, so the order of their lines is part of the check. getItem and
 * AddCustomName take an id one higher than the constant.
 */
#include "state/RunningGame.h"

#include "platform/engine/base/Geometry.h"
#include "state/history/StandingIndex.h"

using namespace support::sample;
using testing::ElementsAre;
using testing::Pair;

namespace {

using GameStateTest = RunningGame;

TEST_F(GameStateTest, NewGameLeavesNothingOfTheOldOne) {
    history->DealActorJoin(kAren, 5, false);
    history->cur_actor = history->target_actor = place(kGrask, Side::Enemy, 1, 1);
    history->UpdateActorList(History::kEnemyBit, false);
    history->getItem(kIronSword + 1, 2);
    history->var(7) = 1;
    history->SetMoney(100);
    history->custom_names.emplace_back();

    history->InitHistory();
    EXPECT_TRUE(history->army.empty() && history->battle_enemy.empty() && history->actor_list.empty());
    EXPECT_TRUE(history->goods.empty() && history->variables.empty());
    EXPECT_EQ(history->target_actor, nullptr);
    EXPECT_EQ(history->GetMoney(), 0);
    EXPECT_EQ(history->game_state, GameState::None);
    // Custom names outlive the reset, unlike the army, goods, variables and money.
    EXPECT_EQ(history->custom_names.size(), 1u);
}

TEST_F(GameStateTest, NewSceneKeepsOnlyTheOwnSide) {
    place(kAren, Side::Own, 0, 0);
    place(kReeve, Side::Friend, 1, 0);
    place(kGrask, Side::Enemy, 2, 0);
    history->InitSceneData();
    EXPECT_THAT(history->battleActors(), ElementsAre(history->actor(kAren)));
}

TEST_F(GameStateTest, JoiningRefusesUnknownIdsMembersAndAFullArmy) {
    EXPECT_FALSE(history->DealActorJoin(-1, 1, false));
    EXPECT_FALSE(history->DealActorJoin(qvData->dicHero.size(), 1, false));
    // ASSERT stops the test here if a join fails, because the checks below need a full army.
    for (int id = 0; id < modConst->MAX_OWN_ARMY_NUM; ++id) ASSERT_TRUE(history->DealActorJoin(id, 3, false));
    EXPECT_FALSE(history->DealActorJoin(0, 9, false));
    EXPECT_FALSE(history->DealActorJoin(modConst->MAX_OWN_ARMY_NUM, 9, false));
    history->ArmyComeReturnToLeave(modConst->MAX_OWN_ARMY_NUM);
    EXPECT_EQ(history->army.size(), modConst->MAX_OWN_ARMY_NUM);
    // Still 3: the refused joins at level 9 left no trace, not even on general 0, who was already
    // a member.
    EXPECT_EQ(history->GetArmyMaxLevel(), 3);
}

TEST_F(GameStateTest, JoiningLevelFollowsTheArmy) {
    history->DealActorJoin(kAren, 10, false);
    const int highest = history->getMaxLevel();
    // The offset is added to the army's level 10 below getMaxLevel and counts downwards above it:
    // 2 gives 12, highest + 5 gives 10 - 5 = 5, and highest + 30 stops at 1. The 45 would give 55
    // and is held at the maximum.
    for (const auto& [offset, level] :
         {std::pair{2, 12}, {highest, 10}, {highest + 5, 5}, {highest + 30, 1}, {45, highest}}) {
        history->ArmyCome(kBrisa, offset, false);
        EXPECT_EQ(history->actor(kBrisa)->GetActorLv(), level) << offset;
        // Brisa has to leave before the next round, so that the offset is again measured from
        // Aren's level 10.
        history->ArmyLeave(kBrisa, false);
    }
}

TEST_F(GameStateTest, LeavingGeneralHandsInItsEquipmentAndSkin) {
    history->DealActorJoin(kAren, 1, false);
    HistoryActor& aren = *history->actor(kAren);
    aren.weapon.init(kDawnbrand, 4);
    aren.weapon.accessory2 = 9;
    // An id of -1 empties the coat slot, which leaves the weapon as the single item to hand in.
    aren.coat.SetGoodID(-1);
    history->actorskin_list = {{kAren, 1, 1}, {kAren, 2, 1}};
    EXPECT_FALSE(history->haveItem(kDawnbrand + 1));
    // The sword is worn and not in the store: haveItem misses it, while getgoodnum counts it.
    EXPECT_EQ(history->getgoodnum(kDawnbrand), 1);

    history->ArmyLeave(kAren, true);
    ASSERT_EQ(history->goods.size(), 1u);
    // The item reaches the store with its level and accessory, and the slot it came from is
    // cleared of both.
    EXPECT_EQ(history->goods[0]->GetGoodLevel(), 4);
    EXPECT_EQ(history->goods[0]->accessory2, 9);
    EXPECT_TRUE(aren.weapon.isEmpty());
    EXPECT_EQ(aren.weapon.accessory2, 0);
    EXPECT_EQ(history->findSkin(kAren)->skindata_first, 2);
}

TEST_F(GameStateTest, WalksWrapAndSkipAbsentGenerals) {
    HistoryActor* first = place(kRaider, Side::Enemy, 0, 0);
    HistoryActor* gone = place(kRaider + 1, Side::Enemy, 1, 0);
    HistoryActor* last = place(kRaider + 2, Side::Enemy, 2, 0);
    gone->battleState = Presence::OffField;
    EXPECT_EQ(history->getNextEnemy(nullptr), first);
    EXPECT_EQ(history->getNextEnemy(first), last);
    // Both walks are circular: after the last comes the first, and before the first comes the
    // last.
    EXPECT_EQ(history->getNextEnemy(last), first);
    EXPECT_EQ(history->getPreEnemy(first), last);
    EXPECT_EQ(history->FindActorPosition(1, 0), nullptr);
    EXPECT_EQ(history->FindActorPositionWithHide(1, 0), gone);

    first->turn.actionFinished = 1;
    EXPECT_EQ(history->getNextActiveEnemy(), last);
    last->battleState = Presence::OffField;
    EXPECT_EQ(history->getNextActiveEnemy(), nullptr);
    // With one enemy left on the field the two walks differ: the forward one comes back to the
    // same general, the backward one gives null.
    EXPECT_EQ(history->getNextEnemy(first), first);
    EXPECT_EQ(history->getPreEnemy(first), nullptr);
}

TEST_F(GameStateTest, OpponentsDependOnSideConfusionAndAssistMark) {
    HistoryActor* own = place(kAren, Side::Own, 0, 0);
    HistoryActor* ally = place(kReeve, Side::Friend, 4, 0);
    HistoryActor* enemy = place(kGrask, Side::Enemy, 5, 0);
    HistoryActor* assist = place(kRaider, Side::Enemy, 6, 0);
    // An enemy with enemyClass 1 is an assist, whom the other enemies can oppose only once
    // AssistStrength is set.
    assist->enemyClass = 1;

    EXPECT_EQ(history->FindOppoActorPosition(own, 5, 0), enemy);
    EXPECT_EQ(history->FindOppoActorPosition(enemy, 6, 0), nullptr);
    history->var(Var::AssistStrength) = 1;
    EXPECT_EQ(history->FindOppoActorPosition(enemy, 6, 0), assist);
    // Confusion swaps the sides for the asker: the enemy stops being an opponent and the friend
    // becomes one.
    own->action.controlledFlag = 1;
    EXPECT_EQ(history->FindOppoActorPosition(own, 5, 0), nullptr);
    EXPECT_EQ(history->FindOppoActorPosition(own, 4, 0), ally);

    // The own general is returned at five cells, although ally and assist each stand one cell
    // away.
    EXPECT_EQ(history->FindNearestOppoActor(enemy), own);
    EXPECT_EQ(history->getBattleEnemyNum(), 1);
    EXPECT_EQ(history->getBattleAssistNum(1, 0, 0, 5, 0), 0);
    // ElementsAre also fixes the order: the enemy side first, then own, then friends.
    EXPECT_THAT(history->getActorsWithAttackID(History::kWholeField, {}), ElementsAre(enemy, assist, own, ally));
}

TEST_F(GameStateTest, WhileTheFieldStandsStillTheSameGeneralsAreFoundOnEachCell) {
    makePlain(4, 2);
    HistoryActor* own = place(kAren, Side::Own, 0, 0);
    place(kReeve, Side::Own, 0, 0);  // second on the cell: the first is found
    // Placed before the ally on the same cell, so a lookup that stopped at the first general there
    // without checking presence would miss the ally.
    place(kReeve + 1, Side::Friend, 3, 1)->battleState = Presence::OffField;
    HistoryActor* ally = place(kReeve + 2, Side::Friend, 3, 1);
    HistoryActor* enemy = place(kGrask, Side::Enemy, 1, 0);
    place(kRaider, Side::Enemy, 2, 1)->enemyClass = 1;
    place(kRaider + 1, Side::Enemy, 7, 0);  // off the map
    history->var(Var::AssistStrength) = 1;

    const auto lookups = [&] {
        std::vector<const HistoryActor*> found;
        for (int y = -1; y <= 2; ++y) {
            // The ranges go beyond the 4 by 2 map on purpose, up to x = 7 where the last raider
            // stands. That makes 4 * 9 cells with 13 answers each, 468 in all.
            for (int x = -1; x <= 7; ++x) {
                found.push_back(history->FindActorPosition(x, y));
                for (HistoryActor* asker : {own, ally, enemy}) {
                    for (const int confused : {0, 1}) {
                        // The flag changes while the index is open too, so indexed answers must
                        // follow the asker's confusion at the time of the call.
                        asker->action.controlledFlag = confused;
                        found.push_back(history->FindOppoActorPosition(asker, x, y));
                        found.push_back(history->FindOwnActorPosition(asker, x, y));
                    }
                    asker->action.controlledFlag = 0;
                }
            }
        }
        return found;
    };
    // Taken before the index is opened, as the reference for the indexed pass.
    const std::vector<const HistoryActor*> searched = lookups();
    StandingIndex::open();
    StandingIndex::open();
    // Opens nest: after two opens and one close the index is still in use for the second pass.
    StandingIndex::close();
    EXPECT_EQ(lookups(), searched);
    StandingIndex::close();
    // The move comes after the last close. The lookup then finds Reeve, who until now was second
    // on that cell.
    own->x = 2;
    EXPECT_EQ(history->FindActorPosition(0, 0), history->actor(kReeve)) << "closed, the armies are searched again";
}

TEST_F(GameStateTest, StolenAbilityGoesBackWhenItsRoundsAreUp) {
    HistoryActor* victim = place(kAren, Side::Own, 0, 0);
    HistoryActor* thief = place(kGrask, Side::Enemy, 1, 0);
    thief->effects.stolenSeids = {{.seid = 7, .property = 953, .rounds = 2, .giveBack = 1}, {.seid = 8, .rounds = 999}};
    // The first two entries belong to seid 7 and add up to 5 + 3 = 8, the amount that leaves the
    // victim's defence when the two rounds are up.
    thief->stolenValues = {{kAren, 5, 7, 0}, {kAren, 3, 7, 0}, {kAren, 1, 8, 997}};
    victim->adjustments.battleAdd.defence = 8;

    history->setCurActionSide(Side::Own);
    history->setCurActionSide(Side::Enemy);
    EXPECT_EQ(victim->adjustments.battleAdd.defence, 8);
    history->setCurActionSide(Side::Own);
    EXPECT_EQ(victim->adjustments.battleAdd.defence, 0);
    // The count of seid 8 rose from 997 to 999 over three side changes. It has reached its 999
    // rounds and the entry still stays, while both entries of seid 7 are gone.
    EXPECT_THAT(thief->stolenValues, ElementsAre(ActorIDValueMap{kAren, 1, 8, 999}));
}

TEST_F(GameStateTest, BaseLevelRules) {
    int id = 0;
    for (const int level : {10, 30, 20, 4, 1}) place(id++, Side::Own, 0, 0, level);
    const auto baseLevel = [] {
        history->CalcBaseLevel();
        return history->base_level;
    };
    // The plain mean of all five: 65 / 5 = 13.
    EXPECT_EQ(baseLevel(), 13);
    modConst->EDITION_VARIANT_RULES = 1;
    // Matches the mean without the level 1 general: 64 / 4 = 16.
    EXPECT_EQ(baseLevel(), 16);
    history->var(Var::BaseLevelCount) = 2;
    // The two highest count, (30 + 20) / 2 = 25; the first two placed would give 20.
    EXPECT_EQ(baseLevel(), 25);
    history->var(Var::FixedLevelMode) = 1;
    history->var(Var::FixedLevel) = 40;
    // The fixed level replaces the mean, and the result is one above it.
    EXPECT_EQ(baseLevel(), 41);
}

TEST_F(GameStateTest, OwnedItemsFollowTheBestThreeOfTheArmy) {
    int id = 0;
    for (const int level : {1, 20, 17, 14}) history->DealActorJoin(id++, level, false);
    // The pointers are read again after the recalculation, so goods must be changed in place and
    // not moved by a later addGood.
    const HistoryGood* plain = history->addGood(HistoryGood(kAshSpear, 1));
    const HistoryGood* special = history->addGood(HistoryGood(kDawnbrand, 1));
    history->SpecialCalcBaseLevel();
    // (20 + 17 + 14) / 3 = 17, without the level 1 general who joined first.
    EXPECT_EQ(history->special_base_level, 17);
    // The ordinary spear turns into the item with the next id, while the special sword only gains
    // levels.
    EXPECT_EQ(plain->GetGoodID(), kAshSpear + 1);
    EXPECT_EQ(plain->GetGoodLevel(), 2);
    EXPECT_EQ(special->GetGoodLevel(), 5);
}

// The bag's counts change only through the members that the checks of grants read: a reply's goods counted straight
// into them does not build.
template <class State>
concept CountsOpenToAll = requires(State& state) {
    state.consume_goods;
}
|| requires(State& state) {
    state.consume_ability_goods;
};
// Access to a private member of a template parameter makes the requires expression false instead
// of stopping the build. A name that does not exist gives false as well, so renaming either member
// means changing it here too.
static_assert(!CountsOpenToAll<History>, "the bag's counts are History's own");

TEST_F(GameStateTest, ConsumableCounts) {
    qvData->dicItem.find(kHerb)->ueid = 84;
    EXPECT_EQ(history->setConsumeGoodNum(kHerb, 0, 0), 0);
    EXPECT_EQ(history->setConsumeGoodNum(kHerb, 0, 3), 3);
    // The second argument is a change to the count, 3 - 2 = 1, and a last argument of 0 leaves the
    // count alone.
    EXPECT_EQ(history->setConsumeGoodNum(kHerb, -2, 0), 1);
    EXPECT_THAT(history->getConsumeAbilityGoodList(), ElementsAre(Pair(kHerb, 1)));
    // Taking 2 from 1 returns -1 and drops the entry, so no negative count stays in the list.
    EXPECT_EQ(history->setConsumeGoodNum(kHerb, -2, 0), -1);
    EXPECT_TRUE(history->getConsumeGoodList().empty());
}

TEST_F(GameStateTest, OnlyThePlayerPaysForASkill) {
    const int skill = qvData->dicItem[kStormCharm].skill_id;
    history->getItem(kStormCharm + 1, 1);
    // The enemy asks first: the single charm must still be there for the own general, whose first
    // use takes it.
    EXPECT_EQ(history->GetSkillNeedConsume(place(kGrask, Side::Enemy, 0, 0), skill, true), kStormCharm);
    const HistoryActor* own = place(kAren, Side::Own, 1, 0);
    EXPECT_EQ(history->GetSkillNeedConsume(own, skill, true), kStormCharm);
    EXPECT_EQ(history->GetSkillNeedConsume(own, skill, true), 0);
}

TEST_F(GameStateTest, ItemLevelsAndPower) {
    const GoodAttr& attr = qvData->dicItem[kDawnbrand];
    history->DealActorJoin(kAren, 13, false);
    HistoryGood sword(kDawnbrand, 0);
    // Level 0 is not kept: the new item starts at 4 with a level 13 member in the army.
    EXPECT_EQ(sword.GetGoodLevel(), 4);
    EXPECT_EQ(sword.GetGoodPower(), attr.power + 3 * attr.up_val);
    sword.newSetGoodAddLevel(2);
    sword.minusLevel(10);
    // The real level falls from 4 to its floor of 1, and the 2 added levels stay on top: level 3,
    // so two steps of up_val.
    EXPECT_EQ(sword.GetGoodPower(), attr.power + 2 * attr.up_val);
    // A copy by value takes 1 + 2 as its real level, whereas building from a pointer keeps the 1.
    EXPECT_EQ(HistoryGood(sword).GetRealLevel(), 3);
    EXPECT_EQ(HistoryGood(&sword).GetRealLevel(), 1);
    EXPECT_EQ(sword.GetGoodsName(3), "Dawnbrand x3");
    EXPECT_EQ(HistoryGood(kIronSword, 99).GetGoodLevel(), modConst->MAX_GOOD_LEVEL);

    // 65535 is -1 in 16 unsigned bits, and both mean no item.
    for (const int id : {-1, 65535}) {
        HistoryGood none(id, 5);
        EXPECT_TRUE(none.isEmpty());
        EXPECT_EQ(none.GetEffectInfo() + none.GetGoodsLevel() + none.GetGoodsName(), "-----");
    }
}

TEST_F(GameStateTest, TreasuresCountInTheStoreOrOnAMember) {
    qvData->dicItem.find(kDawnbrand)->price = 255;
    history->actor(kBrisa)->weapon.init(kDawnbrand, 1);
    // Brisa carries the sword but is not yet in the army, so it does not count.
    EXPECT_FALSE(isTreasureGot(kDawnbrand));
    history->army.add(kBrisa);
    EXPECT_TRUE(isTreasureGot(kDawnbrand));
    const int held = getTreasureNum();
    history->getItem(kDawnbrand + 1, 1);
    // A second sword in the store adds nothing, since the worn one already counts.
    EXPECT_EQ(getTreasureNum(), held);
}

TEST_F(GameStateTest, ItemLevelEffectRaisesTheCapWithTheLevel) {
    Seid& effect = qvData->dicSeid[9000];
    effect.type = 424;
    effect.special_effe = {1, 5};
    HistoryActor& aren = *history->actor(kAren);
    aren.weapon.init(kIronSword, 1);
    aren.weapon.SetGoodLevel(6);
    aren.effects.seidElements = {9000};
    history->addActorWeaponLevelOfSeid(&aren);
    // The level passes the usual cap by the 5 in special_effe, and the opposite call brings it
    // back to the cap.
    EXPECT_EQ(aren.weapon.GetGoodLevel(), modConst->MAX_GOOD_LEVEL + 5);
    // Filled again so that the second call does not depend on what the first left in the list.
    aren.effects.seidElements = {9000};
    history->minusActorWeaponLevelOfSeid(&aren);
    EXPECT_EQ(aren.weapon.GetGoodLevel(), modConst->MAX_GOOD_LEVEL);
}

TEST_F(GameStateTest, AcquiredItemEffectsHaveAFlatForm) {
    std::vector<int16_t> flat = {-5, 12, 0, -30000, 7, -1};
    flat.insert(flat.end(), 20, 3);
    history->getGoodSeid(flat, true);
    EXPECT_EQ(history->good_acquisition_seid[1][0], 0);
    history->good_acquisition_seid[0] = {};
    history->getGoodSeid(flat, false);
    // With false the call rewrites flat itself: of 26 numbers just these three remain.
    EXPECT_THAT(flat, ElementsAre(-5, 12, 7));
}

TEST_F(GameStateTest, CustomNameIsCutBetweenCharacters) {
    history->AddCustomName("一二三四五六七", kBrisa + 1, "一二三四", "");
    // The limits are six characters for the name and three for the first name, and no character is
    // split.
    EXPECT_EQ(qvData->dicHero[kBrisa].name, "一二三四五六");
    EXPECT_EQ(qvData->dicHero[kBrisa].firstName, "一二三");
    EXPECT_EQ(history->AddCustomName("", kBrisa + 1, "", ""), 0);
    // The cut form is what gets stored, the same as in the hero's row.
    EXPECT_EQ(history->custom_names.at(0).name, "一二三四五六");
}

TEST_F(GameStateTest, NotesAreAddedReplacedAndRemoved) {
    history->var(Var::HistoricalNoteMode) = 2;
    // The leading number identifies a note, so "x" is not kept.
    for (const char* text : {"x", "12 old", "13 other"}) history->setHistoricalInfo(text);
    history->var(Var::HistoricalNoteMode) = 255;
    for (const char* text : {"12abc", "13", "14 unknown"}) history->setHistoricalInfo(text);
    // Under 255 a known number with text replaces the note, a bare number removes it, and an
    // unknown one adds nothing. The 2 shows that the replaced note keeps the mode it was added
    // with.
    EXPECT_THAT(history->historical_infos, ElementsAre(HistoricalInfo{2, "12abc"}));
}

}  // namespace
