/*
 * Checks the ability that counts in a fight, built from the base value of 100 plus weapon, auras,
 * states, situational bonuses and battle adjustments. Tests place generals, hand out effects and
 * read the result again after a single change, such as a step or a lost hit point. Auras are
 * looked up from the positions at the time of asking, so moving a general is enough to change the
 * answer. The census and the dice are shared state, which is why one test seeds the dice and
 * discards the census at its end.
 */
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "platform/engine/system/Random.h"
#include "state/general/BattleWorld.h"
#include "state/general/battle/AuraCensus.h"

using namespace support::sample;

namespace {

using RealAbility = BattleWorld;

TEST_F(RealAbility, TheAttackFollowsTheWeaponAndItsLevel) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    const GoodAttr& sword = qvData->dicItem[kIronSword];
    aren.weapon.init(kIronSword, 1);
    aren.UpdataGoodEffect(1);
    EXPECT_EQ(aren.getAttackValue(), 100 + sword.power);
    // Two levels above the first add up_val twice; the effects are gathered again after each
    // change to the weapon.
    aren.weapon.addLevel(2);
    aren.UpdataGoodEffect(1);
    EXPECT_EQ(aren.getAttackValue(), 100 + sword.power + 2 * sword.up_val);
    aren.weapon.SetGoodID(-1);
    aren.UpdataGoodEffect(1);
    EXPECT_EQ(aren.getAttackValue(), 100);
}

TEST_F(RealAbility, AnAuraStartsAndEndsWithAStep) {
    HistoryActor& aren = deploy(kAren, Side::Own, 3, 3);
    HistoryActor& reeve = deploy(kReeve, Side::Friend, 5, 3);
    HistoryActor& grask = deploy(kGrask, Side::Enemy, 3, 4);
    // The aura covers the eight surrounding cells. Reeve, an ally two columns away, gets nothing
    // until the step to x = 4, and the adjacent enemy Grask never gains from it.
    give(aren, {effect(Effect::AbilityAura, {AbilityCode::Power, 20, kAllRound})});
    EXPECT_EQ(power(reeve), 100);
    reeve.x = 4;
    EXPECT_EQ(power(reeve), 120);
    EXPECT_EQ(defence(reeve), 100);
    EXPECT_EQ(power(grask), 100);
    aren.x = 2;
    EXPECT_EQ(power(reeve), 100);
    aren.x = 3;
    aren.battleState = Presence::OffField;
    EXPECT_EQ(power(reeve), 100) << "the caster has left the field";
}

TEST_F(RealAbility, WhileTheFieldStandsStillTheDiceRollAsIfNothingWereRemembered) {
    HistoryActor& aren = deploy(kAren, Side::Own, 3, 3);
    HistoryActor& reeve = deploy(kReeve, Side::Friend, 4, 3);
    give(aren, {effect(Effect::AbilityAura, {AbilityCode::Power, 20, kAllRound})});
    // No effect makes an aura of ability that may fail, but the rule rolls for it all the same.
    aren.auras.ability[AbilityIndex::Defence].emplace_back(kAllRound, 30, 50, static_cast<int>(Effect::AbilityAura));
    const auto asks = [&] {
        // The same seed replays the same dice. The extra number drawn at the end also has to
        // match, so both runs must have used the same count of rolls, not just reached the same
        // answers.
        engine::Random::seed(7);
        std::vector<int> answers;
        for (int i = 0; i < 12; ++i) answers.insert(answers.end(), {power(reeve), defence(reeve)});
        answers.push_back(engine::Random::next());
        return answers;
    };
    const std::vector<int> moving = asks();
    EXPECT_EQ(moving[0], 120);
    // Power is not a matter of chance here, so the twelve defence answers are the ones that read
    // 100 or 130.
    EXPECT_EQ(std::ranges::count(moving, 100) + std::ranges::count(moving, 130), 12) << "some rolls fail";
    EXPECT_GT(std::ranges::count(moving, 100), 0);
    EXPECT_GT(std::ranges::count(moving, 130), 0);

    // The same questions are now put with the census taken; it must spare work without skipping a
    // single roll.
    AuraCensus::take();
    EXPECT_EQ(asks(), moving);
    AuraCensus::discard();
}

TEST_F(RealAbility, OnlyTheBestAndTheWorstAurasCountUnlessTheyAddUp) {
    HistoryActor& aren = deploy(kAren, Side::Own, 3, 3);
    const auto aura = [&](Effect type, int percent) { return effect(type, {AbilityCode::Power, percent, kAllRound}); };
    give(deploy(kBrisa, Side::Own, 2, 3), {aura(Effect::AbilityAura, 10), effect(Effect::AllAbilitiesAura, {5})});
    give(deploy(kCorwen, Side::Own, 4, 3), {aura(Effect::AbilityAura, 30)});
    give(deploy(kGrask, Side::Enemy, 3, 2), {aura(Effect::EnemyAbilityAura, 20)});
    HistoryActor& raider = deploy(kRaider, Side::Enemy, 3, 4);
    give(raider, {aura(Effect::EnemyAbilityAura, 50)});
    // Of the allied auras of one kind the 30 counts and the 10 does not, the aura for all
    // abilities adds its own 5, and of the enemy auras the 50 counts and the 20 does not: 85.
    EXPECT_EQ(power(aren), 100 + 30 + 5 - 50);
    // With this switch they add up: 10 + 30 + 5 = 45 against 20 + 50 = 70, which leaves 75. Later
    // the cut grows to 520, and the result stops at 10.
    modConst->ENABLE_RANGE_EFFECT_ADDED = 1;
    EXPECT_EQ(power(aren), 100 + 45 - 70);
    give(raider, {aura(Effect::EnemyAbilityAura, 500)});
    EXPECT_EQ(power(aren), 10);
}

TEST_F(RealAbility, StatesCountByTheirTier) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    const int raised = 100 + history->getFiveAbilityBuffEffect(1),
              lowered = 100 + history->getFiveAbilityBuffEffect(-1);
    // Tier 2 cuts the ability at index 3 to 70 percent but leaves index 0 alone. At tier 3 index 0
    // is affected too: a raised state comes out at 100, and a lowered one is cut to 70 percent of
    // its value.
    const std::array<int, 4> cases[] = {
        // ability, state, tier, result
        {0, 1, 0, raised}, {0, -1, 0, lowered}, {0, 0, 2, 100},
        {3, 0, 2, 70},     {0, 1, 3, 100},      {0, -1, 3, lowered * 70 / 100},
    };
    for (const auto& [index, state, tier, expected] : cases) {
        aren.setStateS8(AbilityCode::fromIndex(index), state);
        aren.states.abilityStateTier = tier;
        EXPECT_EQ(aren.getRealAbility(index, true, nullptr), expected) << index << " " << state << " " << tier;
        // Passing false leaves the states out, whatever their tier.
        EXPECT_EQ(aren.getRealAbility(index, false, nullptr), 100);
    }
}

TEST_F(RealAbility, SituationalBonusesHoldOnlyInTheirSituation) {
    HistoryActor& aren = deploy(kAren, Side::Own, 3, 3);
    HistoryActor& brisa = deploy(kBrisa, Side::Own, 4, 4);

    // The first number, 10, goes to power on the own turn, and the second, 30, goes to defence on
    // the enemy's.
    give(aren, {effect(Effect::TurnBonusPower, {666, 10, 30})});
    EXPECT_EQ(std::pair(power(aren), defence(aren)), std::pair(110, 100));
    history->setCurActionSide(Side::Enemy);
    EXPECT_EQ(std::pair(power(aren), defence(aren)), std::pair(100, 130));

    // Brisa stands diagonally next to Aren, so the 7 for Aren's job applies and the bonus for
    // standing alone does not. One column further the two change places: 125.
    give(brisa, {effect(Effect::JobAreaBonus, {kAllRound, AbilityCode::All, 0, 7, aren.jobId + 1})});
    give(aren, {effect(Effect::IsolatedBonus, {AbilityCode::Power, 25})});
    EXPECT_EQ(power(aren), 107);
    brisa.x = 5;
    EXPECT_EQ(power(aren), 125);

    // The bonus follows the HP lost: 60 percent missing at a rate of 50 gives 30.
    give(aren, {effect(Effect::WoundedBonus, {AbilityCode::All, 50})});
    aren.SetCurHp(40);
    EXPECT_EQ(power(aren), 130);

    give(aren, {effect(Effect::BestStatePercentBonus, {StateCode::AllAbnormal, 6, 50})});
    EXPECT_EQ(power(aren), 100);
    aren.setStateS8(StateCode::Poison, -1);
    EXPECT_EQ(power(aren), 150);

    // Each step walked gives 10, up to 25. Two steps from (1, 3) make 20; six from (0, 0) would
    // make 60 and are capped.
    give(aren, {effect(Effect::PathBonus, {1, AbilityCode::Power, 10, 25})});
    aren.GenerateDefaultMove(1, 3, 3, 3, true);
    EXPECT_EQ(power(aren), 120);
    aren.GenerateDefaultMove(0, 0, 3, 3, true);
    EXPECT_EQ(power(aren), 125);
}

TEST_F(RealAbility, BattleAdjustmentsApplyInOrderAndNeverReachZero) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    HistoryActor& grask = deploy(kGrask, Side::Enemy, 5, 5);
    aren.adjustments.abilityCutFlat.power = 30;
    aren.adjustments.revengeFlat.power = 10;
    aren.adjustments.abilityGainPercent.power = 50;
    aren.adjustments.battleAdd.power = 5;
    grask.adjustments.onceAdd.power = 50;
    // Step by step: 100 - 30 + 10 = 80, half as much again is 120, the opponent's cut of 50
    // percent leaves 60, and the last 5 come off for 55. Another order would give another number.
    EXPECT_EQ(aren.getRealAbility(0, true, &grask), (100 - 30 + 10) * 3 / 2 / 2 - 5);
    aren.adjustments.battleAdd.power = 5000;
    EXPECT_EQ(power(aren), 1);

    // The mirrored value replaces the whole result, even with the cut of 5000 still in place; the
    // opponent's limit is applied after it and holds it to 200.
    aren.SetMirrowPower(250);
    EXPECT_EQ(power(aren), 250);
    give(grask, {effect(Effect::LimitEnemyAbilities, {AbilityCode::Power, 200})});
    EXPECT_EQ(power(aren), 200);
}

TEST_F(RealAbility, APercentItemRaisesTheAbilityThatItNames) {
    modConst->RECALC_ABILITY = modConst->NEW_FUZHU_GONGJILI = 1;
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    // Both values are read before the effect is given, so that a rise landing on the wrong ability
    // would show.
    const int before = defence(aren), spirit = aren.getIntellegenceValue();
    give(aren, {effect(Effect::DefencePercent, {100})});
    EXPECT_EQ(defence(aren), 2 * before);
    EXPECT_EQ(aren.getIntellegenceValue(), spirit);
}

TEST_F(RealAbility, SkinsAndTheCodexServeOnlyThePlayer) {
    HeroSkin& skin = qvData->heroSkin.push_back();
    skin.type = ActorSkin::kWorksUnworn;
    skin.usehero = {kAren + 1};
    skin.atk = 20;
    skin.qdatk = 3;
    // Skins are named by their number counted from 1, so the size of the table right after the
    // append names the new one.
    BattleControler::setOwnDicSkinGoods({static_cast<int16_t>(qvData->heroSkin.size())});
    qvData->illustrateAbilityAdds[AbilityIndex::Power] = 4;
    // Aren gets 20 for the skin, 3 from owning it and 4 from the codex. Brisa cannot use the skin
    // and gets the last two, while the enemy gets nothing.
    EXPECT_EQ(power(deploy(kAren, Side::Own, 0, 0)), 127);
    EXPECT_EQ(power(deploy(kBrisa, Side::Own, 1, 0)), 107);
    EXPECT_EQ(power(deploy(kGrask, Side::Enemy, 2, 0)), 100);
}

}  // namespace
