// The worth of an action as one number, for the rule set that compares by value.

#include <cmath>
#include <cstdio>

#include "battle/ai/Field.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/ai/choice/MostGainCache.h"
#include "state/general/battle/AbilityMemo.h"

using namespace field;

namespace {

/// The skill that is always worth casting.
constexpr int kFavouriteSkill = 42;
constexpr double kFavouriteValue = 2000;
// Also the upper limit of the result: a squared distance beyond it is reported as 1000.
constexpr int kFarAway = 1000;

using Change = int32_t ActionSingleGain::*;

// The order must match the ability index used for `abilityState` and the weights.
constexpr Change kLevelChanges[AbilityValues::kCount] = {
    &ActionSingleGain::attackLevelChange, &ActionSingleGain::intelligenceLevelChange,
    &ActionSingleGain::defenceLevelChange, &ActionSingleGain::burstLevelChange, &ActionSingleGain::fortuneLevelChange};

// Ties a state to the outcome field that changes it and to the share of a general's worth that
// remains under it. A share of 1 leaves the worth alone, but the row is still needed to detect and
// apply the change.
struct Ailment {
    int8_t BattleStates::*state;
    Change change;
    double worthLeft;
};

constexpr Ailment kAilments[] = {
    {&BattleStates::extraAbnormalState, &ActionSingleGain::weaknessChange, 0.4},
    {&BattleStates::state932, &ActionSingleGain::confusionChange, 0.5},
    {&BattleStates::state931, &ActionSingleGain::blindnessChange, 0.6},
    {&BattleStates::state936, &ActionSingleGain::comaChange, 0.6},
    {&BattleStates::state933, &ActionSingleGain::poisonChange, 0.8},
    {&BattleStates::state934, &ActionSingleGain::paralysisChange, 0.7},
    {&BattleStates::state935, &ActionSingleGain::spellSealChange, 0.7},
    {&BattleStates::state937, &ActionSingleGain::healReversalChange, 1},
};

/// In tenths.
int terrainFitness(const HistoryActor& general, DPoint cell) {
    return static_cast<int8_t>(qvData->dicJobTerrain[general.jobId][history->getLandId(cell.x, cell.y)]);
}

/// A general that has none to lose counts as full.
double reserveFactor(int64_t current, int64_t maximum, double least) {
    if (maximum <= 0) return 1;
    return std::max(std::sqrt(std::max(static_cast<double>(current) / static_cast<double>(maximum), 0.0)), least);
}

bool changesStates(const ActionSingleGain& outcome) {
    return outcome.state957Change != 0 ||
           std::ranges::any_of(kLevelChanges, [&](Change c) { return outcome.*c != 0; }) ||
           std::ranges::any_of(kAilments, [&](const Ailment& a) { return outcome.*a.change != 0; });
}

// Only the sign of the change matters, and a level moves one step at most: -1 rises to 0 and 0 to
// 1, while 1 stays.
void shiftLevel(int8_t& level, int8_t change) {
    if (change > 0 && level <= 0) ++level;
    if (change < 0 && level >= 0) --level;
}

// A positive change cures and a negative one inflicts. A mark that is already set keeps its value.
void setMark(auto& mark, int change) {
    if (change > 0) mark = 0;
    if (change < 0 && mark == 0) mark = -1;
}

void applyStates(const ActionSingleGain& outcome, BattleStates& states) {
    for (int i = 0; i < AbilityValues::kCount; ++i)
        shiftLevel(states.abilityState[i], static_cast<int8_t>(outcome.*kLevelChanges[i]));
    shiftLevel(states.buff21State, static_cast<int8_t>(outcome.state957Change));
    for (const Ailment& ailment : kAilments) setMark(states.*ailment.state, outcome.*ailment.change);
    setMark(states.buff23State, outcome.state959Change);
}

int squaredDistance(DPoint a, DPoint b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

// Abilities are weighted, scaled by the land under the general and reduced for lost HP and MP. An
// ability of 120 on land rated 9 counts as 108. Ailments multiply, so poison and paralysis
// together leave 0.8 * 0.7 = 0.56.
double BattleAI::CaculateHistoryActorValue(HistoryActor* general) {
    constexpr double kWeights[AbilityValues::kCount] = {1.5, 1.5, 0.8, 0.5, 0.5};
    const int64_t fitness = terrainFitness(*general, cellOf(general));
    double worth = 0;
    for (int i = 0; i < AbilityValues::kCount; ++i)
        worth += kWeights[i] * static_cast<int32_t>(general->getRealAbility(i, true, nullptr) * fitness / 10);
    worth = worth / 5 * reserveFactor(general->GetCurHp(), general->getTotalHP(), 0.3) *
            reserveFactor(general->GetCurMp(), general->getTotalMP(), 0.6);
    for (const Ailment& ailment : kAilments)
        if (general->states.*ailment.state != 0) worth *= ailment.worthLeft;
    return worth;
}

// Measures the change by applying it to the real general, rating it again and putting the states
// back. The restore must be reached before returning. The size of the difference counts, so
// strengthening a comrade and weakening an opponent both come out positive.
double BattleAI::CaculateStateEffectValue(ActionSingleGain* outcome) {
    if (!changesStates(*outcome)) return 0;
    HistoryActor* general = outcome->general;
    const double before = CaculateHistoryActorValue(general);
    // Stays alive over the second rating, so that abilities worked out under the borrowed states
    // do not mix with remembered ones.
    const AbilityMemo::Pause borrowedStates;
    const BattleStates real = general->states;
    applyStates(*outcome, general->states);
    const double after = CaculateHistoryActorValue(general);
    general->states = real;
    return std::abs(after - before);
}

double BattleAI::CaculateActionSingalGainValue(ActionSingleGain* outcome, double counterPenalty) {
    HistoryActor* general = outcome->general;
    if (!general) return 0;
    const int64_t hp = general->GetCurHp();
    const double rate = outcome->hitChance / 100.0;
    const int times = outcome->actAgain != 0 ? 2 : 1;
    const bool lowHp = static_cast<double>(hp) / static_cast<double>(general->getTotalHP()) < 0.2;
    // Counts both blows when the general acts again: -60 twice against 100 HP is lethal, though a
    // single blow is not.
    const bool lethal = outcome->hpChange * times + hp <= 0;
    // Healing beyond the maximum is cut in the outcome itself, so later readers see the reduced
    // figure.
    if (outcome->hpChange > 0) outcome->hpChange = std::min(outcome->hpChange, general->getTotalHP() - hp);
    if (outcome->mpChange > 0)
        outcome->mpChange = std::min(outcome->mpChange, general->getTotalMP() - general->GetCurMp());

    double value;
    if (lethal) {
        // A kill is valued by who dies and not by the HP taken, and the counter penalty is left
        // out.
        value = CaculateHistoryActorValue(general) * rate * times * 6;
    } else {
        const int64_t amount = std::abs(outcome->hpChange) + std::abs(outcome->mpChange) / 2;
        value = static_cast<double>(amount) * rate * times - counterPenalty;
        // A counter can shrink the value of a blow but not make it worthless; 1 is the least that
        // remains.
        if (counterPenalty != 0 && value <= 0) value = 1;
    }
    if (lowHp && outcome->hpChange > 0) value += CaculateHistoryActorValue(general) / 2;
    value += CaculateStateEffectValue(outcome);
    // A blow would wake it.
    if (outcome->hpChange < 0 && general->states.has(StateCode::Coma) && !lethal) value *= lowHp ? 0.6 : 0.3;
    return value;
}

// The list is recognised by its address, so a copy of one of the three is refused with 0.
// Distances are squared, and a side with nobody to target gives `kFarAway`.
int BattleAI::CaculateNearestActorDistanceBySide(int x, int y, const ActorList* list) {
    if (list != &history->battle_own && list != &history->battle_friend && list != &history->battle_enemy) {
        std::puts("CaculateNearestActorDistanceBySide: Wrong parameters!!!");
        return 0;
    }
    int nearest = kFarAway;
    for (const HistoryActor* general : *list)
        if (!isHidden(general) && !isUntargetable(general))
            nearest = std::min(nearest, squaredDistance({x, y}, cellOf(general)));
    return nearest;
}

int BattleAI::CaculateNearestOpposedActorDistanceByActionGain(const ActionGain* gain) const {
    const auto nearestOf = [gain](const ActorList& list) {
        return CaculateNearestActorDistanceBySide(gain->actCell.x, gain->actCell.y, &list);
    };
    if (!isEnemy(actor)) return nearestOf(history->battle_enemy);
    return std::min(nearestOf(history->battle_own), nearestOf(history->battle_friend));
}

// Each call overwrites the same record, so a caller must take what it needs before the next one.
// Both generals are taken where they stand now.
const ActionGain& BattleAI::estimateCounter(HistoryActor* general) {
    candidates::buildAttack(counterEstimate, general, cellOf(general), cellOf(actor), false);
    return counterEstimate;
}

double BattleAI::uncachedGainValue(ActionGain& gain, bool& positive) {
    HistoryActor* first = gain.firstTarget();
    if (first && gain.skill && gain.skill->skid == kFavouriteSkill) return kFavouriteValue;

    double penalty = 0;
    if (gain.counterPossible && first) {
        if (const OutcomeList& answer = estimateCounter(first).gains; !answer.empty())
            penalty = static_cast<double>(std::abs(answer[0].hpChange) * answer[0].hitChance);
    }
    double value = 0;
    // The exchange hands the penalty to the first outcome and 0 to the rest, so a counter is
    // charged once however many generals are hit.
    for (ActionSingleGain& outcome : gain.gains)
        value += CaculateActionSingalGainValue(&outcome, std::exchange(penalty, 0));

    // Judged on the outcomes alone, before land and MP. Good ground thus adds to a useful action
    // but cannot make a useless one look useful.
    positive = value > 0;
    if (positive)
        value =
            value + CaculateHistoryActorValue(actor) * terrainFitness(*actor, gain.actCell) / 10 / 3 + gain.landValue;
    value -= gain.mpRestored + gain.mpCost / 3.0;
    // All losses become the same -1, so they are not ranked among themselves.
    return value < 0 ? -1 : value;
}

double BattleAI::CaculateActionGainValue(ActionGain* gain) {
    double value;
    bool positive = false;
    // The stored value leaves out nearness, which depends on the cell to act from; the key does
    // not hold that cell. Nearness is therefore added below on each call.
    if (const ActionGainCacheItem* known = mostGainCacheGet(gain)) {
        value = known->value;
        positive = value > 0;
    } else {
        value = uncachedGainValue(*gain, positive);
        mostGainCacheAdd(gain, value);
    }
    if (!positive) return value;

    // Among equals, the aggressive close in and the others move least.
    const auto nearness = [](int distance) { return 1.0 / (distance + 1); };
    // Nearness is at most 1 and falls quickly: squared distances of 0, 1 and 4 give 1, 0.5 and
    // 0.2. It can only tip actions whose values are close. Against an opponent, a general that is
    // not aggressive gets no such bonus.
    const HistoryActor* first = gain->firstTarget();
    const bool aggressive = actor->aiMode == AiMode::Aggressive;
    if (first && isEnemy(first) != isEnemy(actor))
        return aggressive ? value + nearness(squaredDistance(gain->actCell, cellOf(first))) : value;
    return value + nearness(aggressive ? CaculateNearestOpposedActorDistanceByActionGain(gain)
                                       : squaredDistance(gain->actCell, cellOf(actor)));
}
