/*
 * Checks how several effects of one type combine on a general, and in which field, flag or list
 * each result lands. Most tests call `with`, which creates the effects, gives them to `aren` in
 * place of the former ones and returns what the rebuild made of them. Effect ids are handed out in
 * order from nextEffect, so nextEffect - 1 is the effect created last, and a test can name an
 * effect before it exists.
 */
#include "state/general/GeneralWorld.h"

using namespace support::sample;
using enum Effect;

class SpecialEffect : public GeneralWorld {
protected:
    /// The general's effects once it has one effect of the type for each list of numbers.
    const ActorEffects& with(Effect type, std::vector<std::vector<int>> numbers) {
        std::vector<int16_t> seids;
        for (auto& each : numbers) seids.push_back(effect(type, each));
        give(aren, seids);
        // This is the general's own record and no copy, so a later call changes what an earlier
        // reference shows.
        return aren.effects;
    }

    HistoryActor& aren = plain();
};

TEST_F(SpecialEffect, RepeatedValuesCombineByTheirRule) {
    // 100 + 100 stops at 127, the largest signed byte.
    EXPECT_EQ(with(ExpEachRound, {{100}, {100}}).seid4Value, 127) << "a sum never wraps into a penalty";
    // The smallest value wins, but a 0 does not take part.
    EXPECT_EQ(with(MpCost, {{0}, {30}, {20}, {25}}).seid32Value, 20);
    EXPECT_EQ(with(RepeatCast, {{40}, {10}}).seid133Value, 40);
    EXPECT_EQ(with(PoisonChance, {{40}, {10}}).inflictChance933, 10);
    // The result is neither the largest nor the smallest value, and neither the first nor the
    // last, so a plain maximum or minimum would fail here.
    EXPECT_EQ(with(AttackAround, {{100}, {50}, {40}}).seid109Value, 50);
    EXPECT_EQ(with(JobTypeGuard, {{929, 30}, {929, 20}}).seid302Value, 30);
    // The middle numbers add up, 5 + 2, while the last one stays at 7 and does not rise to 9.
    EXPECT_EQ(with(CounterStates, {{4, 5, 7}, {4, 2, 9}}).seid512Map.at(4), std::pair(7, 7));

    const ActorEffects& terrain = with(TerrainAdaptation, {{3, 130}, {979, 110}});
    // The id is that of the first effect, created two before nextEffect. The 979 effect fills only
    // the value for any terrain.
    EXPECT_EQ(terrain.terrainSeid, nextEffect - 2);
    EXPECT_EQ(terrain.terrainEffect, 130);
    EXPECT_EQ(terrain.anyTerrainEffect, 110);
}

TEST_F(SpecialEffect, FlagsCombineByTheirRule) {
    using Flag = SEID_EFFECT_FLAG;
    using Values = ActorEffects::ValueMap;
    // Each row gives the effects, the flag to read and its expected values by index. Some flags
    // add up, as the guard for 200 does with 5 + 1; some take the best of each number, as 15 and
    // 20 from different effects; Rescue keeps the smallest. A number left out reads as 0, as in
    // the first row.
    const struct {
        Effect type;
        std::vector<std::vector<int>> numbers;
        Flag flag;
        Values expected;
    } cases[] = {
        {Execute, {{1, 50}, {99, 40, 7}}, Flag::ExecuteByAttack, {{0, 50}, {1, 0}}},
        {Execute, {{1, 50}, {99, 40, 7}}, Flag::ExecuteBySkill, {{0, 40}, {1, 7}}},
        {EmergencyHeal, {{10, 20, 30}, {11, 21, 25}}, Flag::EmergencyHealPercent, {{0, 20}}},
        {WeaponKindGuard, {{5, 100, 200}, {1, 200}}, Flag::WeaponKindGuard, {{100, 5}, {200, 6}}},
        {BestTurnBonusPower, {{0, 10, 20}, {0, 15, 5}}, Flag::BestTurnBonusPower, {{0, 15}, {1, 20}}},
        {Rescue, {{3}, {2}, {4}}, Flag::Rescue, {{0, 2}}},
        {UnlimitedSweep, {{}}, Flag::UnlimitedSweep, {{1, 1}}},
    };
    for (const auto& c : cases) {
        // A flag that was never set makes at() throw, which fails the test too.
        EXPECT_EQ(with(c.type, c.numbers).effectFlags.at(c.flag), c.expected) << static_cast<int>(c.type);
    }
    with(DeathBlast, {{}, {}});
    // This flag holds an effect id, and the later effect replaces the earlier one.
    EXPECT_EQ(aren.effects.flag(Flag::DeathBlast, 1), nextEffect - 1);
}

TEST_F(SpecialEffect, AnItemsLevelPicksItsBonus) {
    const int byLevel = effect(DefenceByItemLevel, {10, 20, 30});
    for (auto [level, bonus] : {std::pair{0, 10}, {2, 20}, {5, 30}}) {
        // Cleared first, or the bonuses of the three levels would add up. Level 2 picks the second
        // number, while 0 and 5 fall outside the list and take its first and last.
        aren.clearGoodEffect().AddSpecialEffect(byLevel, SEID_TYPE::Weapon, level);
        EXPECT_EQ(aren.GetGoodsAddDefence(), bonus);
    }
}

TEST_F(SpecialEffect, AurasLandInTheListsOfTheirKind) {
    with(EnemyAbilityAura, {{959, 10, 3}, {957, 10, 3}});
    for (const auto& list : aren.auras.enemyAbility) {
        ASSERT_EQ(list.size(), 1u);
        // The effect is written with a positive 10, but the aura lowers the enemy's ability, so it
        // is stored negative.
        EXPECT_EQ(list[0].value, -10);
        EXPECT_EQ(list[0].area, 3);
    }
    with(JobAreaBonus, {{2, 951, 1, 15, 4, 5}});
    // Giving the next effect has emptied the auras of the one before.
    EXPECT_TRUE(aren.auras.enemyAbility[0].empty());
    const Json::Value& record = aren.auras.rangeEffects982.at(0).param;
    EXPECT_EQ(record["value"], 15);
    EXPECT_EQ(record["seidOccuList"].size(), 2u);
}

TEST_F(SpecialEffect, StealingNeedsTenNumbers) {
    const auto& stolen = with(StealAbility, {{1, 1, 951}, {1, 1, 951, 1, 5, 3, -5, 20, 2, 1}}).stolenSeids;
    ASSERT_EQ(stolen.size(), 1u);
    // The first effect, with three numbers, is dropped. In the second the negative cap of -5 is
    // stored as 0.
    EXPECT_EQ(stolen[0].capPerTake, 0);
    EXPECT_EQ(stolen[0].totalCap, 20);
}

TEST_F(SpecialEffect, EffectsThatNameEachOtherAreAppliedOnce) {
    aren.coat.init(kLeatherMail, 1);
    const int luck = effect(Fortune, {5});
    // The id after the next one: `linked` takes nextEffect, and the effect created after it takes
    // this number. The two must stay in this order, since each names the other.
    const int replacing = nextEffect + 1;
    const int16_t linked = effect(ItemLinked, {kLeatherMail, replacing, kSpurs, luck});
    effect(ReplaceEffects, {0, 3, 11, linked, 12, luck, 13});
    give(aren, {linked});
    // The general wears the mail but no spurs, so `luck` is reached through the replacing effect
    // and counts once.
    EXPECT_EQ(aren.GetGoodsAddFortune(), 5);
    EXPECT_EQ(aren.lasting.seidReplacement->seidbefore, (std::vector{11, 12, 13}));
}

TEST_F(SpecialEffect, AStageBansTypesForThePlayerOnly) {
    history->game_state = GameState::Battle;
    history->msg_value_d = 1;
    qvData->dicGk.find(history->game_scene)->ban_type = {static_cast<int>(ItemPower)};
    const int16_t unknown = 31000;
    give(aren, {effect(ItemPower, {1}), effect(Power, {2}), unknown});
    EXPECT_EQ(aren.GetGoodsAddPower(), 2);
    // Neither the banned type nor the id without a row may leave a trace in the log.
    EXPECT_EQ(aren.appliedSeidTypeLog, std::vector<std::string>{"208"});

    aren.side = Side::Friend;
    aren.UpdataGoodEffect(1);
    // For a friend the ban does not hold, so 1 + 2 count.
    EXPECT_EQ(aren.GetGoodsAddPower(), 3);
}
