/*
 * Follows outcomes through `GenerateRealGain()`, where hits are rolled, damage gets its jitter and
 * effects reach other generals. Results show up in three places: the predicted outcome, changed in
 * place; further entries in `gains` for splashes, blasts and answers; and totals for the attacker
 * in `curGain`. Settling a blow does not take it from the struck general's HP, which is why tests
 * can strike again without healing. Shared and linked damage, however, does come off the comrade's
 * HP.
 */
#include <set>

#include "OutcomeWorld.h"
#include "battle/BattleReplay.h"
#include "battle/MapElem.h"
#include "data/codes/AbilityCode.h"

namespace {

using namespace support::sample;
using RealOutcome = OutcomeWorld;

TEST_F(RealOutcome, AnAttackDoesWhatWasPredictedWithinItsJitter) {
    hero->SetMirrowExplosion(50);
    std::set<int64_t> seen;
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        // The thousand blows add up to far more than 1000 HP, yet the range never shrinks, since
        // the foe's HP stays put.
        const Hit& hit = attack();
        resolveCalmly();
        seen.insert(hit.hpChange);
        // Settling turns the chance of 60 into a result, 100 for a hit, so this counts hits. A
        // miss shows as damage 0.
        hits += hit.hitChance == 100;
    }
    EXPECT_THAT(seen, testing::ElementsAre(-37, -36, -35, -34, -33, 0));
    EXPECT_NEAR(hits, 600, 50);
}

TEST_F(RealOutcome, AttackKindsScaleTheDamage) {
    // Double and counter blows do 80 percent of 35, which is 28, and triple ones half, rounded
    // down to 17.
    for (const auto& [type, hp] : {std::pair<int, int>{AttackType::Double, -28},
                                   {AttackType::Triple, -17},
                                   {AttackType::Counter, -28},
                                   {AttackType::SuperCounter, -35}})
        EXPECT_NEAR(strike(hero, foe, type).hpChange, hp, kJitter) << type;

    grant(hero, Effect::AlwaysDeadly);
    grant(hero, Effect::DeadlyDamage, {100});
    Hit& hit = attack();
    hit.sureHit = 1;
    // Called directly, because `resolveCalmly()` would hold back the deadly blow. That blow makes
    // 35 into 52, and the 100 percent bonus doubles it to 104.
    ai.GenerateRealGain();
    EXPECT_NEAR(hit.hpChange, -104, kJitter);
    EXPECT_EQ(ai.curGain->critical, 1);
    // The loop's last strike set `SuperCounter`, which must not linger.
    EXPECT_EQ(ai.attackType, AttackType::Normal);
}

TEST_F(RealOutcome, EffectRowsShapeTheRealDamage) {
    const struct {
        bool onFoe;
        Effect type;
        NumberList values;
        int hp, spread;
    } rows[] = {
        {false, Effect::GeneralDamage, {100}, -70, 4},
        {false, Effect::DoublingChance, {100}, -70, 4},
        {false, Effect::CriticalMultiplier, {100, 200}, -105, 6},
        {false, Effect::HighHpDamage, {90, 100}, -70, 4},
        {false, Effect::LowHpDamage, {50, 100}, -35, 2},
        {false, Effect::TargetMaxHpDamage, {10, 60}, -95, 2},
        {false, Effect::AbilityComparison, {1, 1, 100}, -70, 4},
        {false, Effect::GeneralDamageAgainstSlow, {20, 100}, -70, 4},
        {true, Effect::DamageCapPerHit, {1}, -10, 0},
        {true, Effect::DamageCut, {90, 10}, -25, 2},
        {true, Effect::DamageCap, {7}, -7, 0},
        {true, Effect::ResistDamage, {1, 1, 0, 3}, -3, 0},
        {true, Effect::HpFloorInState, {99, StateCode::Poison}, -10, 0},
        {true, Effect::ManaShield, {100}, 0, 0},
        {true, Effect::MpAbsorbsDamage, {}, 0, 0},
    };
    // The spread grows with the multiplier, as jitter is multiplied too: a doubled blow is 70 give
    // or take 4. Flat parts add none: 10 percent of 1000 HP is capped at 60, so 35 + 60 = 95 keeps
    // a spread of 2. `LowHpDamage` does nothing to a foe at full HP. A cap of 1 percent is 10 HP,
    // and a floor of 99 percent likewise leaves 10 to lose.
    for (const auto& row : rows) {
        start();
        grant(row.onFoe ? foe : hero, row.type, row.values);
        EXPECT_NEAR(strike().hpChange, row.hp, row.spread) << static_cast<int>(row.type);
    }
}

TEST_F(RealOutcome, DrainAndReflectionReachTheAttackerButAMissDoesNot) {
    grant(hero, Effect::HpDrain, {100});
    // Set after `grant()`, which refills HP; the drain needs room to heal.
    hero->SetCurHp(500);
    const int64_t dealt = strike().hpChange;
    EXPECT_EQ(ai.curGain->hpDrained, -dealt);

    attack().hitChance = 0;
    resolveCalmly();
    EXPECT_EQ(ai.curGain->hpDrained, 0);

    start();
    grant(foe, Effect::ReflectDamage, {100});
    hero->SetCurHp(20);
    strike();
    // The reflected blow of about 35 cannot kill: it stops at 1 HP, taking 19 of 20.
    EXPECT_EQ(ai.curGain->hpDrained, -19);
    EXPECT_EQ(ai.reflectPending, 0);

    start();
    grant(foe, Effect::ReflectSkill, {1, 100});
    const Hit& hit = cast(spell(0), foe);
    ai.GenerateRealGain();
    EXPECT_EQ(ai.curGain->hpDrained, hit.hpChange);
    // This is the skill's own cost of 10 MP, not something reflected.
    EXPECT_EQ(ai.curGain->mpDrained, -10);

    // Any other mode only remembers whether the skill was the one it names.
    for (const int mode : {999, int{spell(0)->skill_type}}) {
        start();
        grant(foe, Effect::ReflectSkill, {mode, 100});
        cast(spell(0), foe);
        ai.GenerateRealGain();
        EXPECT_EQ(ai.curGain->hpDrained, 0) << mode;
        EXPECT_EQ(foe->action.seid484SkillMatch, 1) << mode;
    }
}

TEST_F(RealOutcome, NeighboursGuardShareAndProtect) {
    HistoryActor& comrade = soldier(kReeve, Side::Enemy, 3, 1);
    grant(&comrade, Effect::GuardArea, {1, 0, 0});
    // The guard steps in for one blow; the next reaches the foe again.
    EXPECT_EQ(strike().general, &comrade);
    EXPECT_EQ(strike().general, foe);

    grant(foe, Effect::DamageShare, {50, 1, 2});
    const int64_t kept = strike().hpChange;
    // Half of 35 goes to the comrade, and halving the jitter of 2 leaves 1.
    EXPECT_NEAR(kept, -18, 1);
    EXPECT_NEAR(comrade.GetCurHp(), kHp - 17, 1);

    grant(&comrade, Effect::ProtectiveArea, {1, 0, 995, 1, 9, 9, 9});
    EXPECT_EQ(strike().hpChange, -5);
    EXPECT_EQ(strike().hpChange, -5);
    // The protection holds for two blows, and the third gets past it.
    EXPECT_LT(strike().hpChange, -5);
}

TEST_F(RealOutcome, MoneyPaysForWoundsAndSkills) {
    grant(hero, Effect::MoneyShield, {2});
    history->SetMoney(100);
    EXPECT_EQ(strike(foe, hero).hpChange, -1);
    // At 2 money a point, a blow of about 35 uses up about 70 of the 100. What is left cannot
    // cover the next blow.
    EXPECT_NEAR(history->GetMoney(), 30, 4);
    EXPECT_LT(strike(foe, hero).hpChange, -1);

    history->SetMoney(100);
    SkillAttr* row = spell(SkillKind::PaidWithMoney);
    row->skill_limit = SkillLimit::CostsMoney;
    // Copied, since `cast()` returns a reference into the very list it is added to below. Two
    // targets still pay the price of 10 once.
    const Hit second = cast(row, foe);
    ai.curGain->gains.add(second);
    ai.GenerateRealGain();
    EXPECT_EQ(history->GetMoney(), 90);
}

TEST_F(RealOutcome, StatesAreBouncedAnsweredAndFailTogether) {
    grant(hero, Effect::AlwaysPoison);
    grant(foe, Effect::BounceStates, {1});
    grant(foe, Effect::CounterStates, {StateCode::Blind, 100});
    EXPECT_EQ(strike().poisonChange, 0);
    // Bound after the strike, which replaces `curGain`. The list holds the blow itself, then the
    // foe's answer, then the poison thrown back at the hero.
    const OutcomeList& gains = ai.curGain->gains;
    ASSERT_EQ(gains.size(), 3);
    EXPECT_EQ(gains[1].blindnessChange, -1);
    EXPECT_EQ(gains[2].poisonChange, -1);
    EXPECT_EQ(gains[2].general, hero);

    start();
    for (int i = 0; i < 50; ++i) {
        Hit& hit = cast(spell(SkillKind::Poison), foe);
        hit.spellSealChange = -1;
        hit.stateChance = 50;
        ai.GenerateRealGain();
        // One roll decides for both states. With separate rolls at 50 percent, the seal would soon
        // land without the poison.
        EXPECT_FALSE(hit.poisonChange == 0 && hit.spellSealChange != 0);
    }
}

TEST_F(RealOutcome, AKillSplashesStacksBlastsAndIsAvenged) {
    HistoryActor& comrade = soldier(kReeve, Side::Enemy, 3, 1);
    grant(hero, Effect::OverkillSplash, {1, 100, 1});
    grant(hero, Effect::KillStack, {1, AbilityCode::All, 5, 1});
    grant(hero, Effect::RepeatOnKill, {1});
    grant(foe, Effect::DeathBlast, {1, 60, 0});
    grant(&comrade, Effect::FlatRevenge, {AbilityCode::Power, 8, 1});
    foe->SetCurHp(5);
    strike();
    // The foe still has its 5 HP, so this is a second kill. The stack and the revenge are limited
    // to one, hence 5 and 8 below rather than 10 and 16.
    EXPECT_EQ(strike().hpChange, -5);

    const OutcomeList& gains = ai.curGain->gains;
    ASSERT_EQ(gains.size(), 3);
    EXPECT_EQ(gains[1].general, &comrade);
    // What the foe could not absorb moves on: 35 - 5 = 30.
    EXPECT_NEAR(gains[1].hpChange, -30, kJitter);
    EXPECT_EQ(gains[2].general, hero);
    EXPECT_EQ(gains[2].hpChange, -60);
    EXPECT_EQ(hero->adjustments.abilityGainPercent.fortune, 5);
    EXPECT_EQ(comrade.adjustments.revengeFlat.power, 8);
    EXPECT_EQ(ai.killRepeatPending, 1);
}

// Of more than 100 percent, it would bounce between the first two for ever.
TEST_F(RealOutcome, ASplashGoesOnFromTheFallenButNeverOntoThem) {
    HistoryActor& comrade = soldier(kReeve, Side::Enemy, 3, 1);
    HistoryActor& bystander = soldier(kGrask, Side::Enemy, 4, 1);
    grant(hero, Effect::OverkillSplash, {1, 110, 1});
    foe->SetCurHp(1);
    comrade.SetCurHp(1);
    strike();

    const OutcomeList& gains = ai.curGain->gains;
    ASSERT_EQ(gains.size(), 3);
    EXPECT_EQ(gains[1].general, &comrade);
    EXPECT_EQ(gains[2].general, &bystander);
    // The excess grows at each step: 34 times 1.1 is about 37, and the 36 left after the comrade's
    // 1 HP becomes about 40.
    EXPECT_NEAR(gains[2].hpChange, -40, kJitter);
}

TEST_F(RealOutcome, GatheredDamageBurstsUnlessTheThresholdIsZero) {
    grant(foe, Effect::DamageThreshold, {10, 1, 1});
    // With the blow of 35 this makes 250. The threshold is 10 percent of 1000 HP, so it bursts
    // twice, adding two outcomes, and 50 is carried over.
    foe->seid588DamageTaken = -215;
    strike();
    EXPECT_EQ(ai.curGain->gains.size(), 3);
    EXPECT_NEAR(foe->seid588DamageTaken, -50, kJitter);
    ASSERT_TRUE(ai.afterAction);
    ai.afterAction();
    EXPECT_GT(hero->x, 3);

    // Clears the earlier `afterAction`, so that the last check speaks for the zero threshold
    // alone.
    start();
    grant(foe, Effect::DamageThreshold, {0, 1, 1});
    strike();
    EXPECT_EQ(ai.curGain->gains.size(), 1);
    EXPECT_FALSE(ai.afterAction);
}

TEST_F(RealOutcome, TheftStopsAtItsTotalAndIgnoresUnknownAbilities) {
    grant(hero, Effect::StealAbility, {0, 3, AbilityCode::Defence, 2, 30, 9, 25, 60, 0, 0});
    grant(hero, Effect::StealAbility, {0, 3, 960, 1, 30, 9, 25, 60, 0, 0});
    for (int i = 0; i < 5; ++i) strike();
    // Five strikes would go past 60 if the total did not stop them. Comparing the whole struct
    // also shows that ability 960 changed nothing else.
    EXPECT_EQ(foe->adjustments.battleAdd, (AbilityValues{.defence = 60}));
    EXPECT_EQ(hero->stolenValues.size(), 3u);
}

TEST_F(RealOutcome, AnActionThatAffectsNobodyIsHarmless) {
    grant(hero, Effect::RepeatOnKill, {1});
    history->gain_value = -7;
    for (const auto mode : {BattleReplay::Mode::Playing, BattleReplay::Mode::Off}) {
        replay.mode = mode;
        // No outcome is added, so `gains` stays empty; the cost is still charged.
        begin(hero).mpCost = 4;
        ai.GenerateRealGain();
        EXPECT_EQ(ai.curGain->mpDrained, -4);
        EXPECT_EQ(history->gain_value, -7);
    }
}

TEST_F(RealOutcome, SkillKindsThatChangeTheBattle) {
    const auto carryOut = [&](int kind, int hurt = 0) {
        // The cell is set on the prediction, before the action is carried out.
        cast(spell(kind, hurt), foe).elementCell = {4, 4};
        ai.GenerateRealGain();
    };
    history->SetMaxRound(20);
    carryOut(SkillKind::ExtendRounds);
    EXPECT_EQ(history->GetMaxRound(), 32);
    EXPECT_EQ(ai.curGain->mpDrained, -10);

    carryOut(SkillKind::PlaceElement, 3);
    carryOut(SkillKind::PlaceElement, 4);
    ASSERT_EQ(history->map_elems.size(), 1u);
    EXPECT_EQ(history->map_elems[0]->kind, 4);
    // The second element replaces the first in its cell, but must remember the land beneath both.
    EXPECT_EQ(history->map_elems[0]->restoreLand, kPlain);

    hero->direction = 0;
    carryOut(SkillKind::Pull);
    EXPECT_EQ(DPoint(foe->x, foe->y), DPoint(1, 2));

    // Items are stored counted from one, and -1 is an empty slot. The second theft finds nothing
    // more to take.
    foe->stealItems = {kElixir + 1, -1, -1};
    const int held = history->getConsumeGoodNum(kElixir);
    carryOut(SkillKind::StealItem);
    carryOut(SkillKind::StealItem);
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), held + 1);

    carryOut(SkillKind::FixWeather);
    EXPECT_EQ(history->air, Weather::Eclipse);
    // All seven casts use the same skill row, so they count up in a single entry.
    EXPECT_THAT(history->skillUsedLists, testing::ElementsAre(ActorSkillUsedList{kAren, kGale, 7}));
}

TEST_F(RealOutcome, LinkedGeneralsShareWounds) {
    HistoryActor& comrade = soldier(kReeve, Side::Enemy, 4, 4);
    SkillAttr* link = spell(SkillKind::Link, addEffect(0, {}));
    link->seid_mark_num = 100;
    cast(link, foe);
    // Both targets must be in one action to be linked with each other. The link outlives it and
    // works on the strike that follows.
    ai.curGain->gains.add(CalcSkillSingleGain(hero, &comrade, link, ai.curGain.get()));
    ai.GenerateRealGain();
    const int64_t dealt = strike().hpChange;
    EXPECT_EQ(comrade.GetCurHp(), kHp + dealt);
}

TEST_F(RealOutcome, ThePreviewShowsBothBlowsAndLeavesNoTrace) {
    // Effects that would pay money and kill if the blow were real; the preview must trigger
    // neither.
    grant(hero, Effect::MoneyPerDamage, {100});
    grant(hero, Effect::AlwaysInstantKill);
    foe->SetMirrowPower(120);
    history->SetMoney(0);
    history->target_actor = foe;
    ai.getRealGain();
    EXPECT_EQ(ai.previewDamage, kBlow);
    // The foe's 20 extra power adds 10 to 35. The preview gives the full blow, without the cut to
    // 80 percent that a real counter gets.
    EXPECT_EQ(ai.previewCounterDamage, 45);
    EXPECT_EQ(ai.curGain->counterPossible, 1);
    EXPECT_EQ(ai.actor, hero);
    EXPECT_EQ(foe->GetCurHp(), kHp);
    EXPECT_EQ(history->GetMoney(), 0);

    // Three cells away, the foe cannot strike back.
    foe->x = 4;
    ai.getRealGain();
    EXPECT_EQ(ai.previewCounterDamage, 0);
}

}  // namespace
