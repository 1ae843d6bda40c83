/*
 * Builds battle command lists with ScriptHandler's generators, plays them to their end and checks
 * the state they leave. Tests describe an action as gains in ai.curGain, mostly through hit();
 * act() turns them into a list, runs it and empties the gains, and startRound() does the same for
 * the list of a side's round start. Some results are settled while a list is generated and others
 * only when it runs, so tests that look at the list itself call the generator and run() apart.
 */
#include <gmock/gmock.h>

#include "battle/ViewState.h"
#include "battle/ai/Field.h"
#include "data/codes/SkillKind.h"
#include "data/codes/StateCode.h"
#include "script/ScriptHandler.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/commands/battle/ScriptBattleActorTurn.h"
#include "script/commands/story/ScriptActorMove.h"
#include "script/commands/story/ScriptCommonInfo.h"
#include "support/BattleWorld.h"

namespace {

using namespace support::sample;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Puts two generals side by side, aren at (1,1) and raider at (2,1), each with 100 of 100 hit
// points, so that the expected numbers below can be worked out by hand.
class GeneratedListsTest : public support::BattleWorld {
protected:
    GeneratedListsTest() {
        field({".....", ".....", ".....", "....F"});
        // With the buff table empty no state has a row of its own; tests about how long states
        // last fill the table themselves before they start a round.
        qvData->dicBuff.clear();
        aren = &place(kAren, Side::Own, 1, 1);
        raider = &place(kRaider, Side::Enemy, 2, 1);
        for (HistoryActor* general : {aren, raider}) setHp(*general, 100, 100);
        ai.actor = aren;
        ai.curGain = std::make_unique<ActionGain>();
    }

    // The total is the base plus what the gear adds, so the base gets only the rest: for a maximum
    // of 100 with gear worth 10, the base becomes 90. Gear put on afterwards can move the total
    // again.
    static void setHp(HistoryActor& general, int current, int maximum) {
        general.SetBaseHp(maximum - general.GetGoodsAddHp());
        general.SetCurHp(current);
    }
    // Adds a sure hit, negative for damage, to the pending action. The returned reference lets a
    // test change it, for example into a miss or a later piece of a split hit, before the list is
    // generated.
    ActionSingleGain& hit(HistoryActor& target, int hpChange) {
        ActionSingleGain& added = ai.curGain->gains.add(ActionSingleGain(&target));
        added.hpChange = hpChange;
        added.hitChance = 100;
        added.sourceKind = SourceKind::Attack;
        return added;
    }
    // RunScript() returns true while the list still has work, so the bound of 5000 ticks turns an
    // endless list into a failure. The assertion leaves only this helper; the calling test goes
    // on.
    void run() {
        for (int tick = 0; runner.RunScript(); ++tick) ASSERT_LT(tick, 5000);
    }
    // The gains are emptied last, so the next hit() starts a new action instead of adding to the
    // one just played.
    void act() {
        runner.GenerateScriptListFromAI(ai);
        run();
        ai.curGain->reset();
    }
    void startRound(Side side = Side::Own) {
        runner.GenerateScriptListActorState(static_cast<int>(side), history);
        run();
    }
    // The pointers lead into runner.list, which owns the commands, so read them before another
    // list takes its place.
    template <class T>
    std::vector<const T*> commands() const {
        std::vector<const T*> found;
        for (const auto& command : *runner.list)
            if (const auto* match = dynamic_cast<const T*>(command.get())) found.push_back(match);
        return found;
    }

    ScriptHandler runner;
    HistoryActor *aren, *raider;
};

TEST_F(GeneratedListsTest, AnAttackTurnsSwingsHitsKillsAndThenRewards) {
    aren->weapon.init(kIronSword, 1);
    hit(*raider, -100);
    // One level's cost plus a remainder: a general at level 10 should reach 11 and keep 7 points,
    // and below the sword should go from level 1 to 2 and keep 3.
    ai.curGain->experience = modConst->getLevelExp(ModConst::kGeneralLevel, 10) + 7;
    ai.curGain->itemExperience = modConst->getLevelExp(ModConst::kPlainItemLevel, 1) + 3;
    runner.GenerateScriptListFromAI(ai);

    std::string order;
    for (const auto& command : *runner.list) {
        if (command->code == ScriptCode::BattleActorTurn) order += "turn ";
        if (command->code == ScriptCode::ChangeActorState) order += "points ";
        const auto* pose = dynamic_cast<ScriptBattleActorAction*>(command.get());
        // Poses that are not in this map add nothing to the string, so only the order of the named
        // steps is compared.
        const std::map<int, std::string> names = {{ViewState::SilentSwing, "swing "},
                                                  {ViewState::Hit, "hit "},
                                                  {ViewState::Cheering, "level "},
                                                  {ViewState::DoubleSwing, "weapon "}};
        if (pose && names.contains(pose->actionState)) order += names.at(pose->actionState);
    }
    EXPECT_EQ(order, "turn swing hit points points level weapon ");
    EXPECT_THAT(commands<ScriptCommonInfo>().front()->text, HasSubstr("reached level 11"));
    EXPECT_EQ(raider->GetCurHp(), 100) << "hit points change only when the list runs";
    // The kill is counted as soon as the list is generated, while the target still has all its hit
    // points.
    EXPECT_EQ(aren->counters.battleKills, 1);

    run();
    EXPECT_EQ(raider->GetCurHp(), 0);
    EXPECT_EQ(aren->GetActorLv(), 11);
    EXPECT_EQ(aren->exp, 7);
    EXPECT_EQ(aren->weapon.GetGoodLevel(), 2);
    EXPECT_EQ(aren->weapon.GetGoodExp(), 3);
}

TEST_F(GeneratedListsTest, ASplitHitKillsWithItsLastPiece) {
    // No piece kills alone: 100 falls to 60, then 20, and the third takes it past zero, where it
    // stops at 0. The three pieces count as one kill.
    for (int piece : {0, 1, 1}) hit(*raider, -40).extraHit = piece;
    act();
    EXPECT_EQ(raider->GetCurHp(), 0);
    EXPECT_EQ(aren->counters.battleKills, 1);
}

TEST_F(GeneratedListsTest, ExecutionNeedsTheThresholdAndALastStandIsUsedUp) {
    using enum SEID_EFFECT_FLAG;
    aren->effects.effectFlags[ExecuteByAttack] = {{0, 30}, {1, 0}};
    // This leaves exactly 30, the threshold, and the target lives; execution needs fewer.
    hit(*raider, -70);
    act();
    EXPECT_EQ(raider->GetCurHp(), 30);

    raider->effects.effectFlags = {{EmergencyHealPercent, {{0, 50}}}, {EmergencyHealUses, {{0, 1}}}};
    // 30 - 1 = 29 is under the threshold, but the last stand lifts the target to 50, half of its
    // 100, and spends its single use.
    hit(*raider, -1);
    act();
    EXPECT_EQ(raider->GetCurHp(), 50);
    // 50 - 21 = 29 again, and with no use left the same remainder now means death.
    hit(*raider, -21);
    act();
    EXPECT_EQ(raider->GetCurHp(), 0);
}

TEST_F(GeneratedListsTest, ImmunityStopsAStateButNotACureAndAMissingBuffGivesNoStacks) {
    raider->effects.seid529Set = {{StateCode::Paralysis, 1}, {StateCode::Poison, 1}};
    raider->states.state933 = -1;
    ActionSingleGain& blow = hit(*raider, -1);
    // For the states a change of -1 inflicts and 1 cures. The spell seal, which the target is not
    // immune to, shows that the blow itself lands.
    blow.paralysisChange = blow.spellSealChange = blow.buff22Change = -1;
    blow.poisonChange = 1;
    // The ability keeps only the direction of the change, so -2 is stored as -1.
    blow.defenceLevelChange = -2;
    act();
    EXPECT_EQ(raider->states.state934, 0);
    EXPECT_EQ(raider->states.state933, 0);
    EXPECT_EQ(raider->states.state935, -1);
    EXPECT_THAT(raider->states.abilityState, ElementsAre(0, 0, -1, 0, 0));
    EXPECT_TRUE(raider->buffStacks.empty());
}

TEST_F(GeneratedListsTest, AFlyingSkillReachesItsTargetsInOrderOfArrival) {
    HistoryActor& second = place(kGrask, Side::Enemy, 3, 1);
    ai.curGain->skill = skill(kEmber);
    ai.curGain->skill->skill_high = 1;
    raider->waitTime = 0.75f;
    second.waitTime = 0.5f;
    hit(*raider, -10);
    hit(second, -10).hitChance = 0;
    const int64_t untouched = second.GetCurHp();
    // The generator is called without act(), since the gains and the unplayed list are both read
    // below.
    runner.GenerateScriptListFromAI(ai);
    const auto poses = commands<ScriptBattleActorAction>();
    EXPECT_EQ(ai.curGain->firstTarget(), &second);
    EXPECT_EQ(poses[0]->durationSeconds, 0.5f);
    // Waits in the list are counted from the arrival before: the second target is reached at 0.5
    // and raider at 0.75, which leaves 0.25 between them.
    EXPECT_EQ(poses[1]->durationSeconds, 0.25f);
    run();
    EXPECT_EQ(second.GetCurHp(), untouched);
    EXPECT_EQ(raider->GetCurHp(), 90);
}

TEST_F(GeneratedListsTest, AWonOverEnemyGoesBackWhenItsRoundsAreUp) {
    ai.curGain->skill = skill(kEmber);
    ai.curGain->skill->seid = 74;
    ai.curGain->skill->hurt_num = 2;
    // The id is stored one higher than the general's own.
    hit(*raider, 0).revivesId = kRaider + 1;
    act();
    EXPECT_THAT(history->battle_own.items(), ElementsAre(aren, raider));
    // Raider now stands on the other side, yet his two rounds run down at the starts of the
    // enemy's round: the first leaves him there, the second sends him back.
    startRound(Side::Enemy);
    EXPECT_EQ(raider->side, Side::Own);
    startRound(Side::Enemy);
    EXPECT_THAT(history->battle_enemy.items(), ElementsAre(raider));
}

TEST_F(GeneratedListsTest, OnlyAMoveActionTakesItsCasterToAnotherCell) {
    const HistoryActor& ally = place(kBrisa, Side::Own, 1, 2);
    SkillAttr& mend = *skill(kMend);
    // Edits the shared skill in place, so each call must set both kind and object. The walks are
    // collected before the list runs, and the result holds the cells that move commands lead to.
    const auto cast = [&](int kind, int object, DPoint at) {
        mend.seid = kind;
        mend.object = object;
        ai.curGain = ai.GetSkillGain(&mend, 1, 1, at.x, at.y);
        runner.GenerateScriptListFromAI(ai);
        std::vector<DPoint> walks;
        for (const ScriptActorMove* walk : commands<ScriptActorMove>()) walks.emplace_back(walk->x, walk->y);
        run();
        ai.curGain->reset();
        return walks;
    };
    // The same kinds aimed at a general have no cell to take it to.
    EXPECT_THAT(cast(SkillKind::MoveGeneral, SkillTarget::Friend, {1, 2}), IsEmpty());
    // The element goes to the ally's cell, and the ally stays where it stands.
    cast(SkillKind::PlaceElementAtCell, SkillTarget::Friend, {1, 2});
    EXPECT_EQ(field::cellOf(&ally), DPoint(1, 2));

    cast(SkillKind::PlaceElementAtCell, SkillTarget::CasterMove, {2, 2});
    EXPECT_EQ(field::cellOf(aren), DPoint(2, 2));
    EXPECT_THAT(cast(SkillKind::MoveGeneral, SkillTarget::CasterMove, {3, 2}), ElementsAre(DPoint(3, 2)));
}

TEST_F(GeneratedListsTest, TheHurtDrinkFromTheStockUntilItIsEmpty) {
    qvData->dicItem.find(kHerb)->power = 20;
    history->setConsumeGoodNum(kHerb, 0, 1);
    aren->effects.seid274Value = kHerb + 1;
    ai.actor = raider;
    // At 90 the herb is left alone; 90 - 30 = 60 plus its 20 gives 80; the last blow finds the
    // stock empty and leaves 50.
    for (const auto& [damage, left] : {std::pair{10, 90}, {30, 80}, {30, 50}}) {
        hit(*aren, -damage);
        act();
        EXPECT_EQ(aren->GetCurHp(), left);
    }
}

TEST_F(GeneratedListsTest, ItemLevelsStopAtTheCapAndAtOne) {
    HistoryGood& sword = aren->weapon;
    sword.init(kIronSword, 3);
    // These calls change the sword at once, with no run(). Losing 20 from the bottom of level 3
    // borrows from level 2, which ends 20 short of its cost.
    runner.GenerateScriptUpdateGood_ReduceExp(&sword, -20, aren);
    EXPECT_EQ(sword.GetGoodLevel(), 2);
    EXPECT_EQ(sword.GetGoodExp(), modConst->getLevelExp(ModConst::kPlainItemLevel, 2) - 20);
    runner.GenerateScriptUpdateGood_ReduceExp(&sword, -30000, aren);
    EXPECT_EQ(std::pair(sword.GetGoodLevel(), sword.GetGoodExp()), std::pair(1, 0));
    // At the cap the surplus is dropped, so the experience reads 0 and not a remainder.
    runner.GenerateScriptUpdateGood(&sword, 30000, aren);
    EXPECT_EQ(std::pair(sword.GetGoodLevel(), sword.GetGoodExp()), std::pair(modConst->MAX_GOOD_LEVEL, 0));
}

TEST_F(GeneratedListsTest, PoisonTerrainAndAHealerActAtRoundStart) {
    qvData->dicBuff.assign(20, {.round = 99});
    modConst->NEW_POISON_HURT = modConst->POISON = 0;
    HistoryActor& sheltered = place(kBrisa, Side::Friend, 4, 3);
    HistoryActor& healer = place(kMaeli, Side::Own, 0, 0);
    healer.effects.seid46Value = 1;
    healer.auras = {};  // hers heals too
    setHp(sheltered, 10, 100);
    setHp(*aren, 15, 100);
    aren->states.state933 = raider->states.state933 = -1;

    // Aren loses 10, from 15 to 5, and in the next round stops at 1. Raider is poisoned too but
    // keeps 100, as it is not his side's start.
    startRound();
    EXPECT_EQ(aren->GetCurHp(), 5);
    EXPECT_GT(sheltered.GetCurHp(), 10);
    EXPECT_EQ(raider->GetCurHp(), 100);
    startRound();
    EXPECT_EQ(aren->GetCurHp(), 1);

    runner.GenerateScriptListSpecialOccuActorState(0, history);
    run();
    // The healer gives a fifth of the base, which leaves out the gear's share, and ends the
    // poison.
    EXPECT_EQ(aren->GetCurHp(), 1 + aren->GetBaseHp() / 5);
    EXPECT_EQ(aren->states.state933, 0);
}

TEST_F(GeneratedListsTest, StatesWearOffByTheirOwnRowsOfTheBuffTable) {
    qvData->dicBuff.assign(20, {.round = 99, .probability = 100});
    qvData->dicBuff.find(8)->round = 1;   // lowered intelligence
    qvData->dicBuff.find(1)->round = 2;   // raised defence
    qvData->dicBuff.find(14)->round = 2;  // paralysis
    // A raised and a lowered ability look to different rows, so of these four changes only those
    // with short rows end within two rounds; the others have 99.
    aren->states.abilityState = {1, -1, 1, -1, 0};
    aren->states.state934 = -1;
    startRound();
    EXPECT_THAT(aren->states.abilityState, ElementsAre(1, 0, 1, -1, 0));
    EXPECT_EQ(aren->states.state934, -1);
    startRound();
    EXPECT_THAT(aren->states.abilityState, ElementsAre(1, 0, 0, -1, 0));
    EXPECT_EQ(aren->states.state934, 0);
}

TEST_F(GeneratedListsTest, DoomKillsAtTheThirdRoundStart) {
    aren->states.doomCountdown = 1;
    for (int left : {100, 100, 0}) {
        startRound();
        EXPECT_EQ(aren->GetCurHp(), left);
    }
}

TEST_F(GeneratedListsTest, HarmAurasKeepToTheirLimitAndSpareTheLastHitPoint) {
    // The limit caps the loss at 20 a round: 35 falls to 15, and the next loss would pass zero but
    // stops at 1.
    raider->auras.rangeEffects974.emplace_back(1, 30, 100, 0).setLimit(-20);
    setHp(*aren, 35, 100);
    for (int left : {15, 1}) {
        startRound();
        EXPECT_EQ(aren->GetCurHp(), left);
    }
}

TEST_F(GeneratedListsTest, AnEffectThatTouchedNobodyLeavesTheCurrentList) {
    runner.GenerateScriptListDamage(0, {{aren, 10}, {raider, 25}});
    // This second call must leave the list of the first in place, or the damage of 10 and 25 would
    // never be dealt.
    runner.GenerateScriptListAction(kAren, "Shock", 6, {{1, {raider}}}, 2);
    run();
    EXPECT_EQ(aren->GetCurHp(), 90);
    EXPECT_EQ(raider->GetCurHp(), 75);
    EXPECT_EQ(raider->states.state934, 0);
}

}  // namespace
