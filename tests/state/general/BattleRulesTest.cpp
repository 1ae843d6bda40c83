/*
 * Checks how a general behaves in battle: surviving a blow, changing sides, finding paths,
 * reaching targets, gaining skills and meeting missions. Each test deploys generals with 100 in
 * every ability, so an expected number shows a bonus or cut directly. Effects are table rows made
 * on the spot and given to a general, and each new gift replaces the earlier one. The generals,
 * the map and the side lists belong to the shared history, so the steps inside a test build on one
 * another.
 */
#include "battle/BattleActor.h"
#include "battle/MapElem.h"
#include "data/codes/SkillKind.h"
#include "state/general/BattleWorld.h"

using namespace support::sample;
using testing::ElementsAre;

namespace {

using GeneralInBattle = BattleWorld;

TEST_F(GeneralInBattle, ARescueLeavesOneHpOncePerCooldown) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    give(aren, {effect(Effect::Rescue, {3})});
    // Resets HP to 50 and then takes it to zero, either by a change or by a direct set, because
    // the rescue must work on both routes.
    const auto hpAfterBlow = [&](int round, bool byDelta) {
        history->SetCurRound(round);
        aren.SetCurHp(50);
        if (byDelta)
            aren.changeCurHp(-50);
        else
            aren.SetCurHp(0);
        return aren.GetCurHp();
    };
    // With a cooldown of 3, a rescue in round 5 rules out rounds 6 and 8, and round 9 is the first
    // that works again. The second pass goes back to round 5 after a rescue in round 9 and still
    // expects one, so a use with a later round number does not block it.
    for (const bool byDelta : {true, false}) {
        EXPECT_EQ(hpAfterBlow(5, byDelta), 1);
        EXPECT_EQ(hpAfterBlow(6, byDelta), 0);
        EXPECT_EQ(hpAfterBlow(8, byDelta), 0);
        EXPECT_EQ(hpAfterBlow(9, byDelta), 1);
    }

    aren.recoverState(false);
    EXPECT_EQ(hpAfterBlow(2, false), 1) << "the cooldown of the last battle is over";
    aren.forceLeave();
    EXPECT_EQ(aren.GetCurHp(), 0);
}

TEST_F(GeneralInBattle, HpTextsAndTheHealingBan) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    // The full number is shown up to and including 100,000,000; one point more switches to the
    // short form with a unit letter.
    const std::pair<int64_t, std::string> texts[] = {
        {100'000'000, "100000000"}, {100'000'001, "100M"}, {1'500'000'000'000, "1.50T"}};
    for (const auto& [hp, text] : texts) {
        aren.SetCurHp(hp);
        EXPECT_EQ(aren.GetCurHpStr(), text);
    }

    modConst->NEW_WORLDBOSS = 1;
    qvData->dicWorldbossInfo[0].boss_type = 2;
    history->battle_mode = BattleKind::WorldBoss;
    history->world_boss_id_list = "12&1";
    EXPECT_STREQ(aren.GetMaxHpStr(), "100");
    // The boss setup alone still shows the number; the maximum is hidden once this variable holds
    // 10 as well.
    history->var(Var::ChallengeEntry) = 10;
    EXPECT_STREQ(aren.GetMaxHpStr(), "?");

    // Each stack of the ban takes 20 percent off healing. Three stacks leave 1000 * 40 / 100 =
    // 400; six would take 120 percent, and the result stops at 0 instead of going negative.
    qvData->dicBuff.find(22)->seid = effect(Effect::Power, {0, 20});
    int64_t healed = 1000;
    aren.addBuffSeidStack(ACTOR_BUFF::HealingBan, 3);
    EXPECT_EQ(aren.getjinliaoHp(healed), 400);
    aren.addBuffSeidStack(ACTOR_BUFF::HealingBan, 3);
    EXPECT_EQ(aren.getjinliaoHp(healed), 0);
}

TEST_F(GeneralInBattle, CharmTurnsAGeneralWhileThereIsRoom) {
    // Room for two means Grask and one turned general, which is what stops the second charm below.
    history->battle_enemy.setCapacity(2);
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    HistoryActor& brisa = deploy(kBrisa, Side::Own, 1, 0);
    give(deploy(kGrask, Side::Enemy, 5, 5), {effect(Effect::Controller, {5, 0, 0, 3})});
    aren.states.buff23State = brisa.states.buff23State = -1;

    // The controller's effect asks for 5 stacks: four leave Aren on the own side, and the fifth
    // turns the general over.
    aren.addBuffSeidStack(ACTOR_BUFF::Control, 4);
    EXPECT_EQ(aren.side, Side::Own);
    aren.addBuffSeidStack(ACTOR_BUFF::Control, 1);
    EXPECT_EQ(aren.side, Side::Enemy);
    // Brisa reaches the 5 stacks at once but stays, because Grask and Aren already fill the enemy
    // list.
    brisa.addBuffSeidStack(ACTOR_BUFF::Control, 5);
    EXPECT_EQ(brisa.side, Side::Own);

    // Despite its name, this call can also hand a general to the enemy. With the enemy list full
    // it must change neither the side nor the list, or Brisa would end up in no list at all.
    brisa.enemyControlRounds = 1;
    brisa.delete_controlled_by_enemy();
    EXPECT_EQ(brisa.side, Side::Own);
    EXPECT_THAT(history->battle_own.items(), ElementsAre(&brisa));

    // Falling from 5 stacks to 2 brings Aren back, at the end of the own list, and frees a place
    // among the enemies. The same call for Brisa now succeeds and resets the round count to 0.
    aren.addBuffSeidStack(ACTOR_BUFF::Control, -3);
    EXPECT_THAT(history->battle_own.items(), ElementsAre(&brisa, &aren));
    brisa.delete_controlled_by_enemy();
    EXPECT_EQ(history->battle_enemy.indexOf(&brisa), 1);
    EXPECT_EQ(std::pair(brisa.side, brisa.enemyControlRounds), std::pair(Side::Enemy, 0));
}

TEST_F(GeneralInBattle, GrowthPerRoundStopsAtItsCapAndEndsWithTheBattle) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    // Power gains 25 percent a round up to 50, and all abilities gain a flat 5 up to 12. After
    // four rounds both are at their caps: (100 + 12) * 150 / 100 = 168 for power, and 100 + 12 =
    // 112 for defence.
    give(aren, {effect(Effect::PercentRoundGrowth, {AbilityCode::Power, 25, 50}),
                effect(Effect::FlatRoundGrowth, {AbilityCode::All, 5, 12})});
    for (int round = 0; round < 4; ++round) {
        aren.handlePowerUpPerRound(1);
        aren.handlePowerUpPerRound(2);
    }
    EXPECT_EQ(std::pair(power(aren), defence(aren)), std::pair(168, 112));
    // A lowered power state is added on top of the growth, so a result of exactly 100 shows that
    // recovery clears both.
    aren.setStateS8(StateCode::PowerLevel, -1);
    aren.recoverState(true);
    EXPECT_EQ(power(aren), 100);
}

TEST_F(GeneralInBattle, DefaultPathGoesAroundWhatCannotBeEntered) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    // The result is the cost of the path, and the steps leave out the starting cell.
    EXPECT_EQ(aren.GenerateDefaultMove(0, 0, 1, 1, true), 2);
    EXPECT_THAT(BattleActor::moveList.at(0).steps, ElementsAre(DPoint(1, 0), DPoint(1, 1)));

    // With (1, 0) walled off, the way to (2, 0) runs through (0, 1), (1, 1) and (2, 1), which
    // costs 4. Steps go along rows and columns, not diagonally.
    history->map.set(1, 0, kWall);
    EXPECT_EQ(aren.GenerateDefaultMove(0, 0, 2, 0, false), 4);
    // This closes (0, 1), the other way out of the corner. With no path left the cost is 65535,
    // and the list of moves is emptied so that no earlier path lingers.
    history->map_elems.push_back(std::make_unique<MapElem>(0, 1, 0, 5000, -1));
    EXPECT_EQ(aren.MapisMoveable(0, 1), 0) << "a land outside the table";
    EXPECT_EQ(aren.GenerateDefaultMove(0, 0, 2, 0, false), 65535);
    EXPECT_TRUE(BattleActor::moveList.empty());
}

TEST_F(GeneralInBattle, AttackAreasAndNeighbours) {
    HistoryActor& aren = deploy(kAren, Side::Own, 3, 3);
    HistoryActor& grask = deploy(kGrask, Side::Enemy, 4, 3);
    EXPECT_TRUE(aren.inAttackArea(4, 3));
    EXPECT_FALSE(aren.inAttackArea(5, 3));
    EXPECT_FALSE(aren.bEnableRoundAttack());
    // The rider stands at (5, 3), across Grask from Aren at (3, 3). The joint attack is possible
    // with this partner in place and ends once the partner has acted.
    HistoryActor& rider = deploy(kBrisa, Side::Own, 5, 3);
    EXPECT_TRUE(aren.bEnableRoundAttack());
    rider.turn.actionFinished = 1;
    EXPECT_FALSE(aren.bEnableRoundAttack());

    constexpr int kShortBow = 3;
    // The aura reaches Aren in the next cell and imposes area 3, which does not include adjacent
    // cells. The PK variant of the check ignores the imposed area.
    give(grask, {effect(Effect::EnemyAttackAreaAura, {kAllRound, kShortBow})});
    EXPECT_FALSE(aren.inAttackArea(4, 3));
    EXPECT_TRUE(aren.inAttackArea_PK(4, 3));

    EXPECT_TRUE(aren.HasEnemyAside(4, 4));
    // Fog lies on Grask's own cell, and with the fog variable on, an enemy there no longer counts
    // as a neighbour.
    history->fog_map.set(4, 3, 1);
    history->var(Var::FogOfWar) = 1;
    EXPECT_FALSE(aren.HasEnemyAside(4, 4));
}

TEST_F(GeneralInBattle, OpponentsBlockAndConditionsGrantEffects) {
    HistoryActor& aren = deploy(kAren, Side::Own, 3, 3);
    HistoryActor& grask = deploy(kGrask, Side::Enemy, 4, 3);
    const int16_t strength = effect(Effect::Power, {10});
    // Grask suppresses power effects in the eight surrounding cells, so Aren's bonus of 10 stays
    // without result until Grask is three columns away and the effects are gathered again.
    give(grask, {effect(Effect::BlockEffectsAura, {kAllRound, static_cast<int>(Effect::Power)})});
    give(aren, {strength});
    EXPECT_EQ(power(aren), 100);
    grask.x = 6;
    aren.UpdataGoodEffect(1);
    EXPECT_EQ(power(aren), 110);

    // Against a target with that effect: gain it too, up to twice.
    give(grask, {effect(Effect::StackingConditional, {0, 1, 1, 1, 1, 1, 2, strength, strength})});
    // Two of the three attacks add 10 each, giving 120; the third meets the limit.
    for (int attack = 0; attack < 3; ++attack) grask.checkSuperConditionSeid2(&aren, true);
    EXPECT_EQ(power(grask), 120);

    // Against a target with an effect of that type: suppress it.
    give(grask, {effect(Effect::Conditional, {0, 1, 0, 0, 0, 1, static_cast<int>(Effect::Power), strength})});
    grask.checkSuperConditionSeid(&aren, false);
    EXPECT_EQ(power(aren), 110);
    grask.checkSuperConditionSeid(&aren, true);
    EXPECT_EQ(power(aren), 100);
}

TEST_F(GeneralInBattle, LevellingUpTeachesTheJobsSkillsAndPromotionFollows) {
    // These are zero-based skill ids, while checkSkillIsExist takes the number counted from 1,
    // hence the + 1 in its calls.
    constexpr int kAtLevel8 = 9, kAtLevel15 = 8;
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    aren.SetActorLv(7);
    aren.UpdateSkills();
    // Each call teaches at most one skill and returns its id, or -1 when there is nothing new to
    // learn.
    EXPECT_EQ(aren.UpdateOneSkill(), -1);
    EXPECT_FALSE(aren.checkSkillIsExist(kAtLevel8 + 1));
    aren.levelUp();
    EXPECT_EQ(aren.UpdateOneSkill(), kAtLevel8);
    EXPECT_EQ(aren.UpdateOneSkill(), -1);
    EXPECT_TRUE(aren.checkSkillIsExist(kAtLevel8 + 1));

    // Level 8 plus 7 gives 15, which opens the first promotion. The skill of that level arrives
    // with it, and the lower id is listed first, not the one learnt first.
    aren.levelUp(7);
    ASSERT_EQ(aren.GetActorJobGrade(), 1);
    aren.occuUp();
    EXPECT_EQ(aren.jobId, kFootman + 1);
    EXPECT_THAT(aren.learnedSkills, ElementsAre(testing::Key(kAtLevel15), testing::Key(kAtLevel8)));
}

TEST_F(GeneralInBattle, EffectsNameSkillsByNumberTypeOrAllAtOnce) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    qvData->dicSkill.find(kGale)->skill_limit = SkillLimit::NeverOnce;
    qvData->dicSkill.find(kMend)->skill_limit = SkillLimit::Never;
    qvData->dicSkill.find(kMoonveil)->skill_type = 987;
    give(aren,
         {effect(Effect::GrantSkills, {987, kGale + 1, kMend + 1}), effect(Effect::SkillWeaken, {999, 10, 4, 5, 7})});
    EXPECT_TRUE(aren.checkSkillIsExist(kMoonveil + 1));
    EXPECT_FALSE(aren.checkSkillIsExist(kEmber + 1));
    EXPECT_THAT(aren.GetDeadWords(), ElementsAre(kMend));
    // A skill limited to one automatic use is offered until its use is marked; after that the
    // answer is 0, meaning none.
    EXPECT_EQ(aren.TrySkillAuto(), kGale);
    aren.skillUseMarks[kGale] = 1;
    EXPECT_EQ(aren.TrySkillAuto(), 0);
    EXPECT_EQ(std::pair(aren.getSkillWeaken(4), aren.getSkillWeaken(7)), std::pair(15, 10));
}

TEST_F(GeneralInBattle, MissionsHoldUntilTheirRewardIsTaken) {
    HistoryActor& aren = deploy(kAren, Side::Own, 0, 0);
    aren.weapon.init(kDawnbrand, 1);
    aren.SetCurDefence(150);
    history->var(803) = 7;
    history->var(806) = 8;
    const std::array<int, 3> cases[] = {
        // kind, a value that holds, one that does not
        {1, 7, 8},      {2, 3, 4},      {3, kFootman + 1, kRider + 1}, {12, kDawnbrand + 1, kLantern + 1},
        {15, 100, 101}, {25, 150, 151},
    };
    NewMissionData mission;
    for (const auto& [kind, met, missed] : cases) {
        mission.type = kind;
        mission.value = {missed};
        EXPECT_FALSE(aren.checkNewMission(&mission)) << kind;
        // The matching value comes second, so one match anywhere in the list is enough.
        mission.value = {missed, met};
        EXPECT_TRUE(aren.checkNewMission(&mission)) << kind;
    }
    // The values still match here, so the refusal comes from the reward having been taken.
    aren.setNewMissonReward(mission.mission_id);
    EXPECT_FALSE(aren.checkNewMission(&mission));
}

}  // namespace
