/*
 * Checks which action the battle AI settles on and how it scores single outcomes. A test lays out
 * a small field, places generals and calls decide, then reads the target, skill or cell from the
 * returned gain or from ai.curGain. The first group runs under three rule sets that differ in two
 * modConst flags; the later tests use the plain world, and some of them call the scoring and
 * ability functions directly.
 */
#include "battle/ai/Field.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Random.h"
#include "support/BattleWorld.h"

using namespace support::sample;

namespace {

enum Rules { kClassic, kNewer, kByValue };

// Both flags are written for each parameter, and kClassic matches neither comparison, so it turns
// both off instead of keeping what an earlier run left.
class EveryRuleSet : public support::BattleWorld, public testing::WithParamInterface<Rules> {
protected:
    EveryRuleSet() {
        field(7, 7);
        modConst->OPEN_NEW_AI_LOGIC = GetParam() == kNewer;
        modConst->EDITION_VARIANT_RULES = GetParam() == kByValue;
    }
};

INSTANTIATE_TEST_SUITE_P(Choice, EveryRuleSet, testing::Values(kClassic, kNewer, kByValue));

TEST_P(EveryRuleSet, PrefersAKill) {
    HistoryActor& grask = place(kGrask, Side::Enemy, 3, 3);
    // Maeli stands next to Grask and Aren three cells off, so a choice by distance alone would
    // fail here.
    place(kMaeli, Side::Own, 3, 2, 1).SetCurHp(10000);
    place(kAren, Side::Own, 3, 6).SetCurHp(1);
    EXPECT_EQ(decide(grask).firstTarget(), history->actor(kAren));
}

TEST_P(EveryRuleSet, HealsADyingAlly) {
    HistoryActor& healer = place(kMaeli, Side::Enemy, 3, 3);
    teach(healer, {kMend});
    HistoryActor& grask = place(kGrask, Side::Enemy, 3, 4);
    grask.SetBaseHp(1000);
    grask.SetCurHp(1);
    place(kAren, Side::Own, 3, 2);
    EXPECT_EQ(decide(healer).skill, skill(kMend));
    // Reads the decision made above from ai.curGain; calling decide again would make a new one.
    EXPECT_EQ(ai.curGain->firstTarget(), &grask);
}

TEST_P(EveryRuleSet, AvoidsACostlyCounter) {
    HistoryActor& grask = place(kGrask, Side::Enemy, 3, 3);
    grask.aiMode = AiMode::Hold;
    HistoryActor& dangerous = place(kAren, Side::Own, 3, 2);
    // Tripled power and halved defence pull in opposite directions: Aren is now the easier one to
    // hurt but the costlier one to provoke, so scoring by damage dealt alone would pick the wrong
    // target. Hold keeps Grask between the two, with both in reach from the start.
    dangerous.SetCurpower(dangerous.GetCurPower() * 3);
    dangerous.SetCurDefence(dangerous.GetCurDefence() / 2);
    place(kCorwen, Side::Own, 3, 4);
    EXPECT_EQ(decide(grask).firstTarget(), history->actor(kCorwen));
}

TEST_P(EveryRuleSet, OnlyMovesWhenItsMoveAfterTheActionIsLeft) {
    HistoryActor& grask = place(kGrask, Side::Enemy, 3, 3);
    place(kAren, Side::Own, 3, 2).SetCurHp(1);
    // At stage 2 just the move is left, so even a neighbour with 1 HP is not struck. Back at 0 the
    // same field gives the attack.
    grask.turn.moveStage = 2;
    EXPECT_EQ(decide(grask).firstTarget(), nullptr);
    grask.turn.moveStage = 0;
    EXPECT_EQ(decide(grask).firstTarget(), history->actor(kAren));
}

class Choice : public support::BattleWorld {};

TEST_F(Choice, EachModeFollowsItsOrders) {
    struct Case {
        AiMode::Value mode;
        bool opponentNear;
        int standsAt;  ///< relative to the start; a full move is written as 9
        bool acts, casts;
    };
    constexpr int kStart = 15;
    for (const Case c : {Case{AiMode::Passive, false, 0, false, false},
                         {AiMode::Aggressive, false, 9, false, false},
                         {AiMode::Hold, true, 0, true, true},
                         {AiMode::AttackTarget, false, -9, false, false},
                         {AiMode::GoToPoint, false, -2, false, false},
                         {AiMode::GoToPoint, true, 0, true, true},
                         {AiMode::Follow, true, -9, false, false},
                         {AiMode::FleeToPoint, true, -2, false, false},
                         {AiMode::AttackOnly, true, 2, true, false}}) {
        SCOPED_TRACE(c.mode);
        field(30, 1);
        place(kBrisa, Side::Own, 0, 0);
        // Near means x = 18. A skill reaches that from the start, so Hold casts without moving,
        // while AttackOnly may not cast and has to walk 2 cells to x = 17.
        place(kAren, Side::Own, c.opponentNear ? kStart + 3 : 29, 0);
        HistoryActor& adept = place(kIlvane, Side::Enemy, kStart, 0);
        teach(adept, {kEmber});
        adept.aiMode = c.mode;
        adept.aiTargetId = kBrisa;
        adept.aiTargetX = kStart - 2;

        const ActionGain& choice = decide(adept);
        const int movement = adept.jobMovement() + adept.GetGoodsAddSpeed();
        // For -9 the expected shift is -9 / 9 * movement, a full move towards Brisa at x = 0. A
        // value such as -2 is taken as it is and means x = 13, the ordered point. No move counts
        // as a shift of 0.
        EXPECT_EQ(choice.moveIndex == kNoMove ? 0 : choice.actCell.x - kStart,
                  std::abs(c.standsAt) == 9 ? c.standsAt / 9 * movement : c.standsAt);
        EXPECT_EQ(!choice.gains.empty(), c.acts);
        EXPECT_EQ(choice.skill != nullptr, c.casts);
    }
}

TEST_F(Choice, OrdersThatCannotBeFollowedAreReplaced) {
    field(5, 1);
    HistoryActor& grask = place(kGrask, Side::Enemy, 0, 0);
    // Sefa is not placed in this test, so an order that names her has nobody to go by. decide
    // writes the replacement into aiMode itself, which is why the loop sets the mode again on each
    // pass.
    grask.aiTargetId = kSefa;
    for (const auto& [before, after] : {std::pair{AiMode::Follow, AiMode::Hold},
                                        {AiMode::FleeToPoint, AiMode::Hold},
                                        {AiMode::AttackTarget, AiMode::Aggressive}}) {
        grask.aiMode = before;
        decide(grask);
        EXPECT_EQ(grask.aiMode, after);
    }
}

TEST_F(Choice, SkillsNeedMpAndRest) {
    field(3, 1);
    place(kAren, Side::Own, 2, 0);
    HistoryActor& adept = place(kIlvane, Side::Enemy, 0, 0);
    adept.aiMode = AiMode::Hold;
    // The comma operator sets the round before decide runs, so the cooldown is judged against the
    // new round.
    const auto castsIn = [&](int round) { return history->SetCurRound(round), decide(adept).skill == skill(kEmber); };
    teach(adept, {});
    EXPECT_FALSE(castsIn(1));
    // The effect names the skill one higher than its index, so kEmber + 1 lends Ember to a general
    // who was taught nothing.
    give(adept, 306, {kEmber + 1});
    EXPECT_TRUE(castsIn(1));

    // Used in round 5 with a rest of 3, the skill is refused in round 7 and returns in round 8.
    // Under {1, 2} round 9 is refused although four rounds have passed, so the second number
    // changes how the first is read.
    skill(kEmber)->cooldown = {3, 1};
    adept.skillUseRound.at(kEmber) = 5;
    EXPECT_FALSE(castsIn(7));
    EXPECT_TRUE(castsIn(8));
    skill(kEmber)->cooldown = {1, 2};
    EXPECT_FALSE(castsIn(9));
    adept.SetCurMp(skill(kEmber)->mp_consume - 1);
    EXPECT_FALSE(castsIn(10));
}

TEST_F(Choice, ASummonAimedOffTheMapIsPassedOver) {
    field(4, 4);
    HistoryActor& adept = place(kIlvane, Side::Enemy, 0, 0);
    adept.aiMode = AiMode::Hold;
    teach(adept, {kGale});
    skill(kGale)->seid = SkillKind::Summon;
    skill(kGale)->object = SkillTarget::Cell;
    // mark_num takes the summoned general's row as it is, without the added one that skill links
    // use, and it comes back unchanged as summonId.
    skill(kGale)->mark_num = kRaider;
    const ActionGain& choice = decide(adept);
    ASSERT_FALSE(choice.gains.empty());
    EXPECT_EQ(choice.gains[0].summonId, kRaider);
    EXPECT_EQ(choice.targetCell, DPoint(0, 2));
}

TEST_F(Choice, FormationBreakingSkipsThoseAlreadyStruck) {
    field(5, 5);
    place(kGrask, Side::Enemy, 2, 1).SetCurHp(1);
    place(kRaider, Side::Enemy, 2, 4);
    select(place(kAren, Side::Own, 2, 2));
    // Grask is adjacent and has 1 HP, so it would be the tempting target. Its entry in the passed
    // map rules it out and leaves the raider two cells away.
    ai.GeneratePoZhenAttackMostGain({{kGrask, 1}});
    EXPECT_EQ(ai.curGain->firstTarget(), history->actor(kRaider));
}

TEST_F(Choice, ScoresOfSingleOutcomes) {
    field(2, 1);
    HistoryActor& aren = place(kAren, Side::Own, 0, 0);
    ai.actor = &aren;
    aren.SetBaseHp(1000);
    aren.SetCurHp(aren.getTotalHP() - 120);
    const double worth = BattleAI::CaculateHistoryActorValue(&aren);

    ActionGain gain;
    ActionSingleGain& outcome = gain.gains.add(ActionSingleGain(&aren));
    outcome.hitChance = 50;
    outcome.hpChange = 500;
    // The healing of 500 is capped at the 120 HP that are missing, and half the chance makes it
    // 60. The capped amount is written back into the outcome, so scoring changes the record it is
    // given.
    EXPECT_DOUBLE_EQ(BattleAI::CaculateActionSingalGainValue(&outcome, 0), 60);
    EXPECT_EQ(outcome.hpChange, 120);
    EXPECT_DOUBLE_EQ(BattleAI::CaculateActionSingalGainValue(&outcome, 3600), 1);
    outcome.hpChange = -5000;
    outcome.confusionChange = -1;
    EXPECT_DOUBLE_EQ(BattleAI::CaculateActionSingalGainValue(&outcome, 0), worth * 3 + worth / 2);
    // Scoring may rewrite the outcome, but it must not put the state on the general.
    EXPECT_EQ(aren.states.state932, 0);

    gain.skill = skill(kGale);
    gain.skill->seid = SkillKind::LowerDefence;
    aren.SetCurDefence(254);
    EXPECT_EQ(ai.GetMostGainSkillEffectValue(&gain), 1);
    gain.skill->seid = SkillKind::RaiseDefence;
    // Whole-number division gives 9 - 25 = -16. The call also marks the gain as a self buff, since
    // its one outcome falls on the actor.
    EXPECT_EQ(ai.GetMostGainSkillEffectValue(&gain), 76 / 8 - 25);
    EXPECT_EQ(gain.selfBuff, 1);
}

TEST_F(Choice, AurasAndTheirRollsAreTheSameDuringASearch) {
    field(3, 1);
    HistoryActor& aren = place(kAren, Side::Own, 0, 0);
    const int plain = aren.getRealAbility(0, true, nullptr);
    place(kBrisa, Side::Own, 1, 0).auras.ability[0].emplace_back(1, 50, 100, static_cast<int>(Effect::AbilityAura));
    // Reseeding first and drawing one more number afterwards shows how many rolls the aura took:
    // the pairs match only if both the ability and the random sequence do.
    const auto observe = [&] {
        engine::Random::seed(7);
        const int ability = aren.getRealAbility(0, true, nullptr);
        return std::pair(ability, engine::Random::next());
    };
    const auto outside = observe();
    EXPECT_GT(outside.first, plain);
    // From here to the end of the test the search mode is on, so the next observation must repeat
    // the one taken before it.
    const ::field::Standstill standstill;
    EXPECT_EQ(observe(), outside);
}

}  // namespace
