/*
 * Predicts the damage of one normal attack and what goes with it. The damage is kept in hp as a
 * negative number, so subtracting from it or scaling it up makes the blow heavier. compute() runs
 * the steps in a fixed order: measured abilities give the base damage, situation and flat damage
 * are added, chances are drawn, then cuts, drains and the late bonuses follow. Each step reads the
 * hp left by the one before, so moving a step changes the numbers. The steps share actor, target,
 * gain and result with the base class.
 */
#include <algorithm>
#include <numeric>

#include "battle/BattleActor.h"
#include "battle/ai/BattleAI.h"
#include "battle/ai/outcome/Calculators.h"
#include "battle/ai/outcome/predicted/AttackPrediction.h"
#include "battle/ai/outcome/real/Resolution.h"
#include "data/ModConst.h"

ActionSingleGain CalcAttackSingleGain(HistoryActor* attacker, HistoryActor* defender, ActionGain* gain, bool show) {
    return outcome::AttackPrediction(*attacker, *defender, *gain).compute(show);
}

namespace outcome {
namespace {

/// Bonuses or guards against the job types of the opponent. For each type only the best counts.
class JobTypeTable {
public:
    JobTypeTable(const HistoryActor& holder, const HistoryActor& opponent) : holder_(holder), opponent_(opponent) {}

    /// Types 301 and 302, which come first. Without `kept` the percentage is the effect's own.
    void addMain(int seid, const int32_t* kept = nullptr) {
        // Plain assignment is enough for the "any" entry only because this runs before
        // addFurther(), while the table is still zero.
        if (const NumberList* numbers = effectNumbers(holder_, seid)) {
            const int percent = kept ? *kept : (*numbers)[1];
            if ((*numbers)[0] == JobType::Any)
                percents_[0] = percent;
            else
                raise((*numbers)[0], percent);
        }
    }

    void addFurther(std::initializer_list<int> seids) {
        for (const int seid : seids) {
            const NumberList* numbers = effectNumbers(holder_, seid);
            if (!numbers) continue;
            if ((*numbers)[0] == JobType::Any)
                percents_[1] = std::max(percents_[1], (*numbers)[1]);
            else
                raise((*numbers)[0], (*numbers)[1]);
        }
    }

    int sum() const { return std::accumulate(percents_.begin(), percents_.end(), 0); }

private:
    static constexpr int kFirstType = 939, kTypes = 20;

    // Types outside 939 to 958, and types that the opponent does not have, are ignored. Entries
    // start at 0, so a negative percentage has no effect here. With 10 and then 15 against type
    // 945, entry 6 ends at 15.
    void raise(int jobType, int percent) {
        const int entry = jobType - kFirstType;
        if (entry >= 0 && entry < kTypes && initialJobTypes(opponent_).contains(jobType))
            percents_[entry] = std::max(percents_[entry], percent);
    }

    const HistoryActor& holder_;
    const HistoryActor& opponent_;
    std::array<int, kTypes> percents_{};
};

/// Types 367 and 432: a percentage, then the initial jobs that it counts against.
int percentAgainstJob(const HistoryActor& holder, int seid, const HistoryActor& opponent, int otherwise) {
    // The first match decides, and its position in the list makes no difference. Without the
    // effect or a match the caller's fallback is returned.
    if (const NumberList* numbers = effectNumbers(holder, seid))
        for (int i = 1; i < numbers->size(); ++i)
            if ((*numbers)[i] == opponent.initialJobId) return (*numbers)[0];
    return otherwise;
}

// Looks at the eight neighbouring cells and counts generals of whichever side, leaving out the
// cell itself.
int generalsAround(DPoint cell) {
    int count = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && history->FindActorPosition(cell.x + dx, cell.y + dy)) ++count;
    return count;
}

// A speed state beyond one level in either direction counts as one level, so movement 5 becomes 3
// or 7 at the extremes.
int movementWithLevel(const HistoryActor& general) {
    constexpr int kCellsPerLevel = 2;
    const int level = std::clamp<int>(general.states.speedState, -1, 1);
    return std::max(movementOf(general) + level * kCellsPerLevel, 0);
}

// Only enemy or not enemy is compared, so all sides other than the enemy share one phase.
bool isOwnPhase(const HistoryActor& general) {
    return (general.side == Side::Enemy) == (history->getCurActionSide() == Side::Enemy);
}

/// 1 when the attacker has the advantage, 2 when the defender has.
int advantageMark(double attacker, double defender, int thresholdPercent) {
    // With a threshold of 150, 150 against 100 gives 1, 100 against 150 gives 2, and 120 against
    // 100 gives 0.
    if (attacker / defender * 100 >= thresholdPercent) return 1;
    return defender / attacker * 100 >= thresholdPercent ? 2 : 0;
}

}  // namespace

AttackPrediction::AttackPrediction(HistoryActor& attacker, HistoryActor& defender, ActionGain& action)
    : Prediction(attacker, defender, action, SourceKind::Attack), mainJobType_(initialJobTypes(attacker)[0]) {}

ActionSingleGain AttackPrediction::compute(bool shown) {
    measureAbilities();
    dealBaseDamage();

    addSituationDamage();
    // The shares are measured on the target's own values, here as damage on top.
    hp -= abilityShares(actor.effects.seid512Map, target);
    addFlatDamage();
    addPercent(hp, movementBonus());

    computeHitChance();
    const bool isFirstHit = actor.action.attackGainValue == 0;
    // States and level drops are drawn only while the attacker has no attack gain yet; later hits
    // keep the stateChance set by computeHitChance() unless a step below raises it.
    if (isFirstHit) {
        drawStates();
        drawLevelDrops();
        drawRandomState();
        drawRandomLevelDrops();
    }

    applyDistanceCuts();
    raiseToLowestDamage(hp, actor, target);
    inflictWeakness();
    // Both drains go by the damage reached so far. Doom, flank, continuous attack, neighbour and
    // surround effects come later and do not add to them.
    drainHp(actor.effects.seid112Value);
    drainMp();
    if (actor.effects.seid374Value != 0) result.sureHit = 1;
    applyDoom();
    if (history->peekVar(Var::FlankAttacks) == 1) hp = hp * SideAttackStrongNum(&actor, &target) / 100;
    applyContinuousAttack();
    applyNeighbourConditions();
    applySurroundBonus();

    if (shown) showWithMarks();
    return result;
}

// Fills the four values that the other steps rely on, so it has to run first. Terrain factors are
// in tenths: a factor of 11 becomes 110 percent, which effects may then raise or reduce, though
// not below kLeastTerrainPercent.
void AttackPrediction::measureAbilities() {
    constexpr int kLeastTerrainPercent = 10, kMostAttackFromMp = 255, kSkillsOnly = 2;
    const ActorEffects& effects = actor.effects;

    const int ownFactor = actGround.factorOf(actor);
    int targetFactor = targetGround.factorOf(target);
    if (effects.seid403Value != 0) targetFactor = std::min(targetFactor, effects.seid403Value / 10);
    // Intelligence takes the plain factor, without the terrain effects or the lower limit that the
    // other abilities get.
    const int64_t ownIntelligence = ownAbility(AbilityIndex::Intelligence) * ownFactor / 10;
    const int64_t targetIntelligence = targetAbility(AbilityIndex::Intelligence) * targetFactor / 10;

    // The defender's terrain effects, too, go by the land that the blow is struck from.
    const int ownPercent = std::max(actGround.raisedFor(actor, ownFactor * 10), kLeastTerrainPercent);
    const int targetPercent =
        std::max(actGround.raisedFor(target, targetFactor * 10) - actGround.reductionBy(actor), kLeastTerrainPercent);
    // Each general's seid401Value weakens the other side. Power 100 against a value of 20 on 110
    // percent terrain gives 80, then 88.
    attack_ = ownAbility(AbilityIndex::Power) * (100 - target.effects.seid401Value) / 100 * ownPercent / 100;
    attackerBurst_ = ownAbility(AbilityIndex::Burst) * ownPercent / 100;
    defence_ = targetAbility(AbilityIndex::Defence) * (100 - effects.seid401Value) / 100 * targetPercent / 100;
    defenderBurst_ = targetAbility(AbilityIndex::Burst) * targetPercent / 100;

    attack_ += std::min(effects.seid115Value * actor.GetBaseMp() / 100, kMostAttackFromMp);
    // This replaces the attack entirely, including the share from MP, so it must come after that
    // addition. The two checks below only choose the value that is better for the attacker.
    if (effects.seid360Value != 0) attack_ = ownIntelligence;
    if (effects.seid459Id != 0 && actor.lasting.seid459Value != kSkillsOnly)
        attack_ = std::max(attack_, ownIntelligence);
    if (effects.seid460Id != 0 && actor.lasting.seid460Value != kSkillsOnly)
        defence_ = std::min(defence_, targetIntelligence);
}

// Both for bonuses and for guards, the land is the one the blow is struck from and the job type is
// the attacker's main one.
int AttackPrediction::landPercent(Effect type) const {
    int sum = 0;
    forEachOfType(actGround.land.seid, type, [&](const NumberList& numbers) {
        if (numbers[0] == JobType::Any || numbers[0] == mainJobType_) sum += numbers[1];
    });
    return sum;
}

// Adds up the percentage that scales the base damage: the attacker's bonuses first, then the
// defender's guards taken off. It is not const because jobDamageBonus() also hands its bonus to
// the target.
int AttackPrediction::jobPercent() {
    constexpr int kCavalryJob = 9;
    const ActorEffects& own = actor.effects;
    const ActorEffects& theirs = target.effects;

    JobTypeTable bonuses(actor, target);
    bonuses.addMain(own.seid301Id);
    bonuses.addFurther({own.seid451Id, own.seid452Id, own.seid453Id, own.seid454Id});
    int percent = GetJobPKHartnum(jobClassOf(actor).cid, jobClassOf(target).cid) + bonuses.sum() + jobDamageBonus();
    // The land's bonus is only a fallback here: it counts when effect 367 is absent or does not
    // name the target's initial job.
    percent += percentAgainstJob(actor, own.seid367Id, target, landPercent(Effect::JobTypeBonus));
    percent += percentAgainstJob(actor, own.seid432Id, target, 0);
    if (target.initialJobId == kCavalryJob) percent += own.seid28Value;

    JobTypeTable guards(target, actor);
    guards.addMain(theirs.seid302Id, &theirs.seid302Value);
    guards.addFurther({theirs.seid454Id, theirs.seid456Id, theirs.seid457Id, theirs.seid458Id});
    if (mainJobType_ == JobType::Ranged) percent -= theirs.seid44Value;
    return percent - landPercent(Effect::JobTypeGuard) - guards.sum() - jobDamageCut();
}

void AttackPrediction::dealBaseDamage() {
    constexpr int kBaseDamage = 25;
    const bool gentler =
        modConst->EDITION_VARIANT_RULES || modConst->EDITION_KEEP_ABILITIES || modConst->EDITION_FIXED_LEVEL;
    // The variant rules divide the edge by 3 but multiply the result by 3/2, so the edge weighs
    // the same while level and kBaseDamage weigh half as much again. At level 20, attack 150,
    // defence 100 and 100 percent, the usual rules give 70 damage and the variant ones 91.
    const int64_t edge = (attack_ - defence_) / (gentler ? 3 : 2);
    const int64_t scaled = jobPercent() * std::max<int64_t>(actor.GetActorLv() + kBaseDamage + edge, 0);
    // The limit of 1 holds even if guards push the job percentage below zero, so the base damage
    // always leaves hp negative.
    hp = -std::max<int64_t>(gentler ? scaled * 3 / 200 : scaled / 100, 1);

    const ActorEffects& effects = actor.effects;
    // A fixed amount by weapon level replaces everything computed above: 3 per level plus 10 makes
    // 25 at level 5.
    if (effects.seid113Value0 != 0 && actor.weapon.isNormalGood())
        hp = -(int64_t{effects.seid113Value0} * actor.weapon.GetRealLevel() + effects.seid113Value1);
}

/// These all go by the base damage, not by each other.
void AttackPrediction::addSituationDamage() {
    constexpr int kFullMovement = 14;
    const ActorEffects& effects = actor.effects;
    int64_t extra = 0;

    // hp is negative here, so each percentage of it added to extra deepens the damage.
    if (actor.direction != getBattleActorTurn(&actor, &target)) extra += effects.seid418Value * hp / 100;
    if (const NumberList* runUp = effectNumbers(actor, effects.seid381Id)) {
        const int cells = movedDistance();
        // A run-up counts from two cells on. With a first number of 0, three cells and a value of
        // 5 add 15 percent.
        if (cells >= 2) extra += ((*runUp)[0] + cells) * effects.seid381Value * hp / 100;
    }
    if (effects.seid399Value != 0)
        extra += effects.seid399Value * std::max(kFullMovement - movementWithLevel(target), 0) * hp / 100;
    // The resistance eases only what has been gathered up to here, and at most down to nothing.
    // With hp at -100 and extra at -15, a resistance of 10 leaves -5 and one of 20 leaves 0. The
    // additions below are not resisted.
    if (const int resistance = target.effects.flag(Flag::ResistFlankDamage))
        extra = std::min<int64_t>(extra - hp * resistance / 100, 0);
    if (const NumberList* grudge = effectNumbers(actor, effects.seid383Id); grudge && isOwnPhase(actor))
        extra += (*grudge)[1] * actor.counters.countedAttacks * hp / 100;
    if (effects.seid400Value != 0 && actor.weapon.isNormalGood())
        extra -= (actor.weapon.GetRealLevel() + effects.seid400Value) * generalsAround(gain.actCell);

    hp += extra;
}

void AttackPrediction::addFlatDamage() {
    int64_t flat = 0;
    // Items and blows without damage get no flat damage, but the state bonus below still applies
    // to them. Distance damage is added after the boost and so is not boosted.
    if (!gain.item && hp < 0) {
        flat = boostedFlatDamage(actor.effects.seid408Value + abilityShares(actor.effects.seid561Map, actor));
        flat += flatDistanceDamage();
    }
    hp -= flat + largestStateBonus(actor, actor.effects.seid502);
}

void AttackPrediction::applyDistanceCuts() {
    const ActorEffects& effects = target.effects;
    cutByCells(distance(actor, target), effects.seid489Value1A, effects.seid489Value2A);
    cutByCells(movedDistance(), effects.seid490Value1A, effects.seid490Value2A);
}

// No roll is made: the effect sets stateChance to 100 whatever the hit chance was.
void AttackPrediction::inflictWeakness() {
    if (actor.effects.seid375Value == 0) return;
    result.weaknessChange = -1;
    result.weaknessPercent = actor.effects.seid375Value;
    result.stateChance = 100;
}

void AttackPrediction::drainMp() {
    if (actor.effects.seid386Value == 0 || hp >= 0) return;
    // The drain stops at the MP the target has left after earlier changes in this result. With 20
    // percent of 150 damage and 12 MP left, it takes 12 instead of 30.
    const int64_t wanted = actor.effects.seid386Value * -hp / 100;
    const auto drained = static_cast<int32_t>(std::min<int64_t>(wanted, target.GetCurMp() + result.mpChange));
    gain.mpDrained += drained;
    result.mpChange -= drained;
}

void AttackPrediction::applyDoom() {
    // A target whose countdown is already running takes no damage. Otherwise the effect sets the
    // damage to leave exactly 1 HP, so 80 HP gives -79.
    if (target.states.doomCountdown != 0) {
        hp = std::max<int64_t>(hp, 0);
    } else if (actor.effects.seid395Value != 0) {
        result.poisonChange = result.damageImmunityChange = -1;
        result.stateChance = 100;
        hp = 1 - target.GetCurHp();
    }
}

void AttackPrediction::showSecondBlow(BattleActor& unit) {
    // Cleared before the early return, so that no values from an earlier preview stay on the unit.
    unit.doubleStrikePercent = unit.previewSecondHp = 0;
    if (!gain.isNormalAttack() || hp >= 0) return;
    unit.doubleStrikePercent = BattleAI::doubleStrikeChance(&actor, &target);
    // As the real second blow is scaled from a blow of its own, whose roll takes as much as the first's.
    const bool byRatio = modConst->BATTLE_INFO_STYLE == 1;
    const int ratio = byRatio
                          ? ratioAbove(static_cast<int>(ownAbility(AbilityIndex::Burst)),
                                       static_cast<int>(targetAbility(AbilityIndex::Burst)), modConst->GOSTIR_LIANJI)
                          : 0;
    // A ratio of 60 makes the second blow 80 percent of the first, the same as the fixed 8/10.
    // Rounding could turn 1 damage into 0, so at least 1 is shown.
    unit.previewSecondHp = std::min<int64_t>(byRatio ? hp * (ratio / 2 + 50) / 100 : hp * 8 / 10, -1);
}

void AttackPrediction::showWithMarks() {
    BattleActor* unit = show();
    if (unit) showSecondBlow(*unit);
    if (!unit || modConst->BATTLE_INFO_STYLE != 1 || !gain.isNormalAttack()) return;
    const auto mark = [this](int abilityIndex, int threshold) {
        const auto own = static_cast<double>(ownAbility(abilityIndex));
        return advantageMark(own, static_cast<double>(targetAbility(abilityIndex)), threshold);
    };
    // The marks compare the abilities without the terrain percentages that measureAbilities()
    // applies.
    unit->criticalMark = mark(AbilityIndex::Fortune, modConst->GOSTIR_BAOJI);
    unit->comboMark = mark(AbilityIndex::Burst, modConst->GOSTIR_LIANJI);
}

}  // namespace outcome
