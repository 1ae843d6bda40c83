/*
 * Checks the figures worked out before an action is carried out: damage, hit and state chances,
 * costs, and the changes that skills and items would make. Most tests walk a table and compare one
 * field of each prediction, reached through a member pointer where the field varies. Equal
 * abilities of 100 give a blow of 35 at 90 percent, and the other numbers are departures from
 * that. The last test crosses into `GenerateRealGain()` to show which changes wait for it.
 */
#include "OutcomeWorld.h"
#include "platform/engine/system/Random.h"

namespace {

using namespace support::sample;
using G = ActionSingleGain;
using PredictedOutcome = OutcomeWorld;

// The steps build on one another: nothing is reset between them, so each expected value includes
// the earlier changes.
TEST_F(PredictedOutcome, AnAttackFollowsAbilitiesTerrainJobsAndDirection) {
    EXPECT_EQ(attack().hpChange, -kBlow);
    EXPECT_EQ(attack().hitChance, 90);
    // Half the 41 points of extra power are added, rounded down: 35 + 20 = 55.
    hero->SetMirrowPower(141);
    hero->SetMirrowExplosion(50);
    EXPECT_EQ(attack().hpChange, -55);
    EXPECT_EQ(attack().hitChance, 60);

    qvData->dicJobTerrain.find(kFootman)->set(kForest, 12);
    // Moves the foe onto the `T` cell of the field, where its job's terrain value counts.
    foe->y = 2;
    EXPECT_EQ(attack().hpChange, -45);
    EXPECT_EQ(attack().hitChance, 55);
    // Rows hold job numbers counted from one and a percentage, so 200 doubles 45 to 90.
    qvData->dicJobPk.push_back({1, 1, 200});
    EXPECT_EQ(attack().hpChange, -90);

    history->var(Var::FlankAttacks) = 1;
    // Facings 1 and 2 add a tenth, 90 to 99; the other two leave the blow as it was.
    for (const auto& [facing, hp] : {std::pair{0, -90}, {1, -99}, {2, -99}, {3, -90}}) {
        foe->direction = facing;
        EXPECT_EQ(attack().hpChange, hp) << facing;
    }
    // However strong the defence, a blow still does 1.
    foe->SetMirrowDefence(5000);
    EXPECT_EQ(attack().hpChange, -1);
}

TEST_F(PredictedOutcome, EffectRowsShapeAnAttack) {
    const struct {
        bool onFoe;
        Effect type;
        NumberList values;
        int hp, hit;
    } rows[] = {
        {false, Effect::FlatDamage, {7}, -42, 90},
        {false, Effect::JobTypeBonus, {929, 100}, -70, 90},
        {true, Effect::JobTypeGuard, {929, 40}, -21, 90},
        {false, Effect::JobDamage, {20, 0, 929}, -42, 90},
        {false, Effect::JobDamage, {20, 1, 929}, -35, 90},
        {false, Effect::WeakenOpponent, {50}, -60, 90},
        {false, Effect::AttackFromMp, {20}, -45, 90},
        {false, Effect::DamageFromAbility, {957, 10, -50}, -85, 90},
        {false, Effect::NeighbourCondition, {1, 1, 1, 0, 2, 1, 5}, -40, 90},
        {false, Effect::DoomingStrike, {}, 1 - kHp, 90},
        {true, Effect::DistanceDamageCut, {0, 30, 20}, -28, 90},
        {true, Effect::AttackEvasion, {50}, -35, 45},
        {false, Effect::HitRate, {50}, -35, 100},
    };
    // Some rows traced: a 40 percent guard leaves 21 of 35. Halving the foe's defence to 50 gives
    // 35 + 25 = 60. Twenty percent of 100 MP adds 20 power and so 10 damage. The dooming strike
    // leaves the foe 1 HP. Evasion of 50 halves the chance of 90 to 45, while a hit rate of 50
    // more stops at 100.
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        start();
        grant(row.onFoe ? foe : hero, row.type, row.values);
        EXPECT_EQ(attack().hpChange, row.hp);
        EXPECT_EQ(attack().hitChance, row.hit);
    }
}

// The number of random draws is part of the contract, as a changed count would shift each later
// roll from the same seed. The draw after the attack must equal the fourteenth from seed 5.
TEST_F(PredictedOutcome, StatesOfAnAttackRespectImmunityAndUseThirteenDraws) {
    grant(hero, Effect::AlwaysPoison);
    grant(hero, Effect::LowerDefenceChance, {100});
    foe->setStateS8(StateCode::Coma, -1);
    engine::Random::seed(5);
    const Hit hit = attack();
    const int next = engine::Random::next();
    EXPECT_EQ(hit.poisonChange, -1);
    EXPECT_EQ(hit.defenceLevelChange, -1);
    // A positive change lifts a state and a negative one inflicts it: the blow wakes the foe from
    // its coma. The coma also raises the hit chance from 90 to 100.
    EXPECT_EQ(hit.comaChange, 1);
    EXPECT_EQ(hit.hitChance, 100);
    engine::Random::seed(5);
    for (int i = 0; i < 13; ++i) engine::Random::next();
    EXPECT_EQ(engine::Random::next(), next);

    // Immunity to abnormal states stops the poison, but a lowered ability level is not among them.
    grant(foe, Effect::StateImmunity, {StateCode::AllAbnormal});
    EXPECT_EQ(attack().poisonChange, 0);
    EXPECT_EQ(attack().defenceLevelChange, -1);
    hero->action.attackGainValue = 1;
    EXPECT_EQ(attack().defenceLevelChange, 0);
}

TEST_F(PredictedOutcome, JobMatchupsCombineClassTypeAndWildcardRows) {
    qvData->dicJobClass.find(0)->jobTypes = {940};
    qvData->dicJobClass.find(1)->jobTypes = {941, 941};
    // The first two rows share a pair, and the later one, 150, wins. The 940 against 941 row then
    // counts twice, because class 1 lists 941 twice: 150 to 75 to 37, rounded down.
    qvData->dicJobPk = {{1, 2, 10}, {1, 2, 150}, {940, 941, 50}, {999, 2, 120}, {900, 2, 80}};
    EXPECT_EQ(GetJobPKHartnum(0, 1), 37);
    EXPECT_EQ(GetJobPKHartnum(1, 0), 100);
    EXPECT_EQ(GetJobPKHartnum(901, 1, true), 120);
    // With `true` the first argument is a job type, not a class. Type 900 meets both the 999
    // wildcard and its own row: 120 percent of 80 is 96. Type 901 meets the wildcard alone.
    EXPECT_EQ(GetJobPKHartnum(900, 1, true), 96);
    // Leaves the job types out, so the class row stands alone.
    EXPECT_EQ(GetJobPKHartnum(0, 1, false), 150);
}

TEST_F(PredictedOutcome, SkillKindsGiveTheirAmountsAndChanges) {
    const struct {
        int kind, hurt, hp;
        // Rows that name no field check that MP stays untouched.
        int32_t G::*field = &G::mpChange;
        int value = 0;
    } rows[] = {
        {0, 200, -70},
        {0, kCertainDeath, -410},
        {SkillKind::DrainMp, 0, 0, &G::mpChange, -35},
        {SkillKind::Poison, 100, -35, &G::poisonChange, -1},
        {SkillKind::RaiseBurst2, 0, 0, &G::burstLevelChange, 1},
        {SkillKind::LowerAll, 0, 0, &G::attackLevelChange, -1},
        {SkillKind::CureAll, 0, 0, &G::poisonChange, 0},
        {SkillKind::SmallHeal, 0, 50},
        {SkillKind::LargeHeal, 0, 120},
        {SkillKind::HealByLevel, 50, 50},
        {SkillKind::RestoreMp, 0, 0, &G::mpChange, 24},
        {SkillKind::RestoreAndActAgain, 0, 600, &G::mpChange, 80},
        {SkillKind::BurnMp, 500, -31, &G::mpChange, -20},
        {SkillKind::FixedDamage, 77, -77},
        {SkillKind::DamageByLevel, 20, -200},
        {SkillKind::DamageByTargetMp, 80, -35},
        {SkillKind::PowerFormula99, 100, -68},
        {SkillKind::WinOverEnemy, 0, 0, &G::revivesId, kTovik + 1},
        {SkillKind::SummonGeneral, 4, 0, &G::summonId, 3},
        {SkillKind::CallGeneral, 4, -1, &G::calledGeneral, 3},
    };
    // The foe is hurt so that restoring has room: `RestoreAndActAgain` fills the missing 600 HP
    // and 80 MP. Predictions are not all cut to what the target has: `DrainMp` gives -35 against
    // 20 MP, and certain death gives -410 against 400 HP. `SummonGeneral` and `CallGeneral` take a
    // number counted from one, so 4 gives 3.
    foe->SetCurHp(400);
    foe->SetCurMp(20);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const Hit& hit = cast(spell(row.kind, row.hurt), foe);
        EXPECT_EQ(hit.hpChange, row.hp);
        EXPECT_EQ(hit.*row.field, row.value);
    }
}

TEST_F(PredictedOutcome, SkillChancesCostAndWeather) {
    SkillAttr* row = spell(SkillKind::Poison);
    row->mark_num = 50;
    row->seid_mark_num = 80;
    row->ex_seid = {SkillKind::Poison, SkillKind::RaiseAttack2};
    grant(hero, Effect::MpCost, {50});
    const Hit hit = cast(row, foe);
    // The row's 50 and 80 percent are taken of the usual 90: 45 and 72.
    EXPECT_EQ(hit.hitChance, 45);
    EXPECT_EQ(hit.stateChance, 72);
    // The main kind and the extra kind both poison, and the two add up. The extra attack raise is
    // not given to an enemy.
    EXPECT_EQ(hit.poisonChange, -2);
    EXPECT_EQ(hit.attackLevelChange, 0);
    EXPECT_EQ(ai.curGain->mpCost, 5);
    EXPECT_EQ(cast(row, hero).hitChance, 80);

    row->skill_type = 900;
    history->air = Weather::Rain;
    EXPECT_EQ(cast(row, foe).hpChange, 0);
    EXPECT_EQ(cast(row, foe).weatherBlocked, 1);
}

TEST_F(PredictedOutcome, ARandomDebuffBorrowsARowOrNothing) {
    // `spell()` runs after the loop and sets its own row, so no row is left to borrow from and the
    // plain blow remains.
    for (SkillAttr& row : qvData->dicSkill) row.seid = 0;
    EXPECT_EQ(cast(spell(SkillKind::RandomDebuff), foe).hpChange, -kBlow);
    for (SkillAttr& row : qvData->dicSkill) {
        row.seid = SkillKind::LowerBurst + row.skid % 8;
        row.hurt_num = 200;
    }
    // The doubled damage comes from the borrowed row's 200 percent; the cast row itself says 100.
    EXPECT_EQ(cast(spell(SkillKind::RandomDebuff), foe).hpChange, -2 * kBlow);
}

TEST_F(PredictedOutcome, ItemKindsGiveTheirAmounts) {
    const struct {
        int kind, power, special;
        int32_t G::*field;
        int value;
    } rows[] = {
        {ItemKind::RestoreMp, 0xFFFF, 0, &G::mpChange, 70},
        {ItemKind::CureAll, 0, 0, &G::weaknessChange, 1},
        {ItemKind::DefenceFruit, 15, 0, &G::commandUp, 7},
        {ItemKind::AllFruit, 15, 3, &G::moraleUp, 21},
        {ItemKind::ExtraBurst, 0, 4, &G::burstLevelChange, 0},
        {ItemKind::BoostIntelligence, 0, 0, &G::intelligencePowerUp, 1},
        {ItemKind::EnemyLowerDefence, 0, 0, &G::defenceLevelChange, -1},
        {ItemKind::EnemyDrainMp, 0, 0, &G::mpChange, -1},
        {ItemKind::LevelUp, 200, 0, &G::levelUp, history->GetMaxActorLevel() - 10},
        {ItemKind::Promotion, 0, 0, &G::requiredLevel, 15},
        {ItemKind::Promotion, 0, 0, &G::hitChance, 0},
    };
    // Leaves 70 MP to restore, which caps the huge power of the first row. Levels are capped
    // likewise: 200 gives just what remains up to the highest level.
    hero->SetCurMp(30);
    for (const auto& row : rows)
        EXPECT_EQ(use(potion(row.kind, row.power, row.special), hero).*row.field, row.value) << row.kind;
}

TEST_F(PredictedOutcome, NothingChangesUntilTheActionIsCarriedOut) {
    grant(hero, Effect::Engagement, {953, 30});
    history->msg_value_a = 13;
    cast(spell(SkillKind::Weaken80, 0), foe);
    EXPECT_EQ(foe->states.weaknessPercent, 0);
    EXPECT_EQ(hero->adjustments.onceAdd.defence, 0);
    ai.GenerateRealGain();
    EXPECT_EQ(foe->states.weaknessPercent, 80);
    EXPECT_EQ(hero->adjustments.onceAdd.defence, 30);

    cast(spell(SkillKind::SwapDayAndNight, 0), foe);
    // A second target in the same action. The hour must still move by 12 once, from 13 to 25, and
    // not once per target.
    ai.curGain->gains.add(CalcSkillSingleGain(hero, hero, ai.curGain->skill, ai.curGain.get()));
    EXPECT_EQ(history->msg_value_a, 13);
    ai.GenerateRealGain();
    EXPECT_EQ(history->msg_value_a, 25);

    use(potion(ItemKind::TeachSpecialAbility, addEffect(static_cast<int>(Effect::FlatDamage), {9}), 3), hero);
    EXPECT_EQ(hero->effects.seid408Value, 0);
    ai.GenerateRealGain();
    EXPECT_EQ(hero->effects.seid408Value, 9);
}

}  // namespace
