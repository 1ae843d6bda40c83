/*
 * Holds what predictions have in common: the two generals, the ground under them, the result and
 * the running HP change. The constructor saves the one-time adjustments of both generals and then
 * engages them with each other; the destructor puts the saved values back, so a prediction must be
 * finished before its generals are used for anything real. In between, the helpers read effects
 * and change hp, where a negative value is damage. The free functions at the end supply factors
 * and directions from the positions and counters of the generals.
 */
#include "battle/ai/outcome/predicted/Prediction.h"

#include <algorithm>
#include <cstdlib>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/ai/outcome/Calculators.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"

namespace outcome {

// The land attributes are dereferenced at once, so the cell has to lie on the map.
Ground::Ground(DPoint cell) : id(history->getLandId(cell.x, cell.y)), land(*history->getLandAttr(cell.x, cell.y)) {}

// Matching values do not add up; the highest wins, and none can lower the percentage passed in.
// reductionBy() adds up instead.
int Ground::raisedFor(const HistoryActor& general, int percent) const {
    for (const auto& [landCode, value] : flagValues(general, Flag::TerrainValue))
        if (matches(landCode)) percent = std::max(percent, value);
    return percent;
}

int Ground::reductionBy(const HistoryActor& general) const {
    int sum = 0;
    for (const auto& [landCode, value] : flagValues(general, Flag::TerrainReduction))
        if (matches(landCode)) sum += value;
    return sum;
}

Prediction::Engagement::Engagement(const HistoryActor& general)
    : cuts(general.adjustments.onceAdd), applied(general.adjustments.onceAddApplied) {}

void Prediction::Engagement::restore(HistoryActor& general) const {
    general.adjustments.onceAdd = cuts;
    general.adjustments.onceAddApplied = applied;
}

Prediction::Prediction(HistoryActor& acting, HistoryActor& affected, ActionGain& action, SourceKind::Value kind)
    : actor(acting),
      target(affected),
      gain(action),
      actGround(action.actCell),
      targetGround(cellOf(affected)),
      result(&affected),
      kind_(kind),
      actorBefore_(acting),
      targetBefore_(affected) {
    result.sourceKind = kind;
    // The states saved in the initialiser list must be taken before these calls, or the destructor
    // would restore adjustments that are already changed.
    engage(actor, target);
    engage(target, actor);
}

Prediction::~Prediction() {
    actorBefore_.restore(actor);
    targetBefore_.restore(target);
}

// Both branches meet at 90 when the values are equal. 100 against 50 gives 100, and 50 against 100
// gives 60. The result may exceed 100, so callers have to limit it.
int64_t Prediction::baseHitChance(int64_t own, int64_t other) {
    return own > other ? divideOrZero(own * 10, other) + 80 : divideOrZero(own * 60, other) + 30;
}

int Prediction::movedDistance() const {
    // Also keeps front() from being called on an empty list. What is measured is the distance
    // between start and end, not the length of the path walked.
    if (BattleActor::moveList.empty()) return 0;
    // The computer weighs an action before it walks; the player has walked already.
    return distance(cellOf(actor), BattleControler::auto_run ? gain.actCell : BattleActor::moveList.front().cell);
}

namespace {

/// The job effects count attacks as 0 and skills as 1.
int jobEffectMode(int sourceKind) {
    return sourceKind == SourceKind::Attack ? 0 : 1;
}

}  // namespace

// In each effect the first number is the percentage, the second the mode and the rest job types.
// Every match counts: 10 percent with two listed types that both occur in jobTypes gives 20, while
// the "any" type counts once.
int Prediction::jobDamageSum(const HistoryActor& holder, const ActorEffects::Ids& seids,
                             const NumberList& jobTypes) const {
    constexpr int kBothModes = 2;
    int sum = 0;
    for (const int seid : seids) {
        const NumberList* numbers = effectNumbers(holder, seid);
        if (!numbers || ((*numbers)[1] != jobEffectMode(kind_) && (*numbers)[1] != kBothModes)) continue;
        for (int i = 2; i < numbers->size(); ++i) {
            const int type = (*numbers)[i];
            sum += (*numbers)[0] * (type == JobType::Any ? 1 : static_cast<int>(std::ranges::count(jobTypes, type)));
        }
    }
    return sum;
}

int Prediction::jobDamageBonus() {
    if (actor.effects.seid498List.empty()) return 0;
    int bonus = jobDamageSum(actor, actor.effects.seid498List, initialJobTypes(target));
    // The target is told of the bonus as well, so this method does more than compute a number.
    if (bonus != 0) target.generateSeid_new_defend(bonus, jobEffectMode(kind_));
    return bonus;
}

int Prediction::jobDamageCut() const {
    if (target.effects.seid499List.empty()) return 0;
    return jobDamageSum(target, target.effects.seid499List, initialJobTypes(target));
}

int64_t Prediction::abilityShares(const ActorEffects::PairMap& shares, HistoryActor& general) {
    int64_t sum = 0;
    for (const auto& [code, share] : shares) {
        const auto [percent, cap] = share;
        const int64_t product = valueOf(general, code) * percent;
        // Products other than those of HP are cut to 32 bits before the division. A cap of 0 means
        // no cap, and its sign is ignored: 15 percent of 200 with a cap of 20 gives 20.
        const int64_t amount = (code == AbilityCode::Hp ? product : static_cast<int32_t>(product)) / 100;
        sum += cap != 0 ? std::min(amount, std::abs(int64_t{cap})) : amount;
    }
    return sum;
}

int64_t Prediction::boostedFlatDamage(int64_t flat) const {
    const int boost = actor.effects.flag(Flag::FlatDamageBoost);
    if (boost > 0) addPercent(flat, resisted(boost, &target, Flag::ResistFlatDamageBoost));
    return flat;
}

int Prediction::flatDistanceDamage() const {
    const ActorEffects& effects = actor.effects;
    const int cells = distance(actor, target);
    // Adjacent targets get nothing. Beyond that, 10 per cell with an allowance of 1 gives 30 at
    // four cells.
    if (cells < 2 || !appliesTo(effects.seid428Value1, gain.skill ? SourceKind::Skill : SourceKind::Attack)) return 0;
    return effects.seid428Value0 * std::max(cells - effects.seid428Value2, 0);
}

int Prediction::movementBonus() const {
    if (actor.effects.seid513Value == 0) return 0;
    // The result is a percentage: a value of 3 with 6 movement left after the target's resistance
    // gives 18.
    return actor.effects.seid513Value * resisted(movementOf(actor), &target, Flag::ResistMovementDamage);
}

int Prediction::hitBonusAgainstStates() const {
    constexpr int kRaisesHit = 2, kRaisesAll = 99;
    int bonus = 0;
    for (const int seid : actor.effects.seid508List) {
        const NumberList* numbers = effectNumbers(actor, seid);
        if (!numbers || ((*numbers)[0] != kRaisesHit && (*numbers)[0] != kRaisesAll)) continue;
        // Each listed state that the target suffers from adds the bonus again, so two of them at
        // 10 give 20.
        for (int i = 2; i < numbers->size(); ++i)
            if (suffers(target, (*numbers)[i])) bonus += (*numbers)[1];
    }
    return bonus;
}

// A positive amount means more damage in both forms; any other form changes nothing.
void Prediction::addDamage(int form, int amount) {
    constexpr int kInPercent = 1, kFlat = 2;
    if (form == kInPercent) addPercent(hp, amount);
    if (form == kFlat) hp -= amount;
}

void Prediction::applyNeighbourConditions() {
    // The names are positions in the effect's number list, so their order must not change.
    enum Number { kArea, kTest, kCount, kGroup, kForm, kSign, kAmount, kScope };
    constexpr int kAtLeast = 1, kLowers = 2, kAttacksOnly = 0, kSkillsOnly = 1;
    for (const int seid : actor.effects.seid504List) {
        const NumberList* found = effectNumbers(actor, seid);
        if (!found) continue;
        const NumberList& numbers = *found;
        // Only a scope meant for the other source kind is skipped; other values let the effect
        // apply to both.
        if (numbers[kScope] == (kind_ == SourceKind::Attack ? kSkillsOnly : kAttacksOnly)) continue;
        const bool enough = target.checkActorNumberAround(numbers[kGroup], numbers[kArea]) >= numbers[kCount];
        // The "at least" test needs enough generals around the target, and any other test needs
        // too few. With a count of 3 and two generals present, only the latter applies.
        if (enough == (numbers[kTest] == kAtLeast))
            addDamage(numbers[kForm], numbers[kSign] == kLowers ? -numbers[kAmount] : numbers[kAmount]);
    }
}

void Prediction::applySurroundBonus() {
    const auto& surround = actor.effects.seid534Record;
    if (!surround || !appliesTo(surround->attcktype, kind_)) return;
    // Only full groups count: seven generals with a group size of 3 make 2, and at 10 each with a
    // maximum of 15 the amount is 15. Here the generals around the attacker are counted, not those
    // around the target.
    const int groups = divideOrZero(actor.checkActorNumberAround(surround->type, surround->area), surround->num);
    addDamage(surround->valuetype, std::min(groups * surround->value, surround->max));
}

void Prediction::applyContinuousAttack() {
    addPercent(hp, singleContinuousAttack(&actor, &target, &result));
}

void Prediction::cutByCells(int cells, int percentPerCell, int cap) {
    // The cap limits the whole cut, not the share per cell. Three cells at 10 percent with a cap
    // of 25 turn -200 into -150.
    if (cells > 0 && hp < 0) hp = hp * (100 - std::min(cells * percentPerCell, cap)) / 100;
}

void Prediction::drainHp(int percent) {
    // Adds to what the action has drained so far. An attacker without HP loses that whole sum
    // below unless the setting allows it.
    if (hp < 0) gain.hpDrained += percent * -hp / 100;
    if (!modConst->HP0_CAN_MORBID && actor.GetCurHp() < 1) gain.hpDrained = 0;
}

BattleActor* Prediction::show() const {
    BattleActor* unit = BattleControler::getBattleActor(target.actorId);
    if (!unit) return nullptr;
    unit->previewHp = hp;
    unit->previewVaries = true;
    unit->previewMp = result.mpChange;
    unit->hitPercent = result.hitChance;
    return unit;
}

}  // namespace outcome

using namespace outcome;

int singleContinuousAttack(HistoryActor* attacker, HistoryActor* defender, ActionSingleGain* hit) {
    const NumberList* numbers = effectNumbers(*attacker, attacker->effects.seid482Id);
    const int kind = hit->sourceKind;
    // Other kinds must leave here, because the counter below is indexed by the distance from
    // SourceKind::Attack.
    if (!numbers || (kind != SourceKind::Attack && kind != SourceKind::Skill)) return 0;
    const auto counts = attacker->counters.continuousAttacks.find(defender->actorId);
    if (counts == attacker->counters.continuousAttacks.end()) return 0;

    int percentPerHit = (*numbers)[1];
    for (const auto& [against, amount] : flagValues(*defender, Flag::ResistContinuousAttack))
        if (appliesTo(against, kind)) percentPerHit = std::max(percentPerHit - amount, 0);
    // The cap limits the number of hits, not the percentage. Five hits capped at 3, at 10 percent
    // less a resistance of 4, give 18.
    return std::min(counts->second[kind - SourceKind::Attack], (*numbers)[2]) * percentPerHit;
}

int SideAttackStrongNum(HistoryActor* attacker, HistoryActor* defender) {
    constexpr int kFront = 100, kSide = 105, kBack = 110;
    const int dx = attacker->x - defender->x, dy = attacker->y - defender->y;
    // Only the axis that the defender faces along matters, so a diagonal cell ahead still counts
    // as front. Since y grows downwards, an attacker one row below a defender facing up has -1
    // cells ahead and gets 110.
    const auto byCellsAhead = [](int ahead) { return ahead > 0 ? kFront : ahead == 0 ? kSide : kBack; };
    switch (defender->direction) {
        case Facing::Up: return byCellsAhead(-dy);
        case Facing::Right: return byCellsAhead(dx);
        case Facing::Down: return byCellsAhead(dy);
        case Facing::Left: return byCellsAhead(-dx);
        default: return kFront;
    }
}

int getBattleActorTurn(HistoryActor* from, HistoryActor* to) {
    const int dx = to->x - from->x, dy = to->y - from->y;
    // On an exact diagonal the horizontal direction wins, and two generals in the same cell give
    // Left.
    if (std::abs(dy) > std::abs(dx)) return dy < 0 ? Facing::Up : Facing::Down;
    return dx > 0 ? Facing::Right : Facing::Left;
}
