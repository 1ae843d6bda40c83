/*
 * Settles what must be fixed before an action's damage is worked out: changes the prediction held
 * back, guards who take a hit over, further actions and moves, the deadly blow and stolen
 * abilities. Resolution::run calls these steps in order. A redirected hit gets a new general, so
 * the steps after it deal with the guard. The theft helpers share the thief's stolenValues, which
 * limits further thefts and records each new one.
 */
#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/ai/outcome/real/Resolution.h"
#include "core/Arithmetic.h"
#include "core/JsonAccess.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "ui/battle/GuideRController.h"

using namespace outcome;

// Counts takes recorded under this seid from whichever victim, so the limit holds for the thief
// and not for each target.
int getTotalSize(const StolenSeidParam& theft, const HistoryActor* thief) {
    return static_cast<int>(std::ranges::count(thief->stolenValues, theft.seid, &ActorIDValueMap::seidId));
}

int getTotalV(const StolenSeidParam& theft, const HistoryActor* thief) {
    int total = 0;
    for (const ActorIDValueMap& loot : thief->stolenValues)
        if (loot.seidId == theft.seid) total += loot.value;
    return total;
}

int canStolenValue(const StolenSeidParam& theft, HistoryActor* victim, HistoryActor* thief) {
    return victim->getRealAbility(AbilityCode::toIndex(theft.property), true, thief);
}

// Rolls for a deadly blow, which only plain attacks and PiercingLine skills can land; a preview,
// an item or an open guide refuses before any roll.
bool BattleAI::IsDeadlyAttack() {
    if (previewMode || !curGain || curGain->item || GuideRController::getInstance()->isShow()) return false;
    if (curGain->skill && curGain->skill->seid != SkillKind::PiercingLine) return false;
    HistoryActor* target = curGain->firstTarget();
    if (!target) return false;

    const int own = actor->getRealAbility(AbilityIndex::Fortune, true, target);
    const int other = target->getRealAbility(AbilityIndex::Fortune, true, actor);
    const int threshold = modConst->GOSTIR_BAOJI;
    const bool byRatio = modConst->BATTLE_INFO_STYLE == 1 && threshold > 100;
    const int chance = byRatio ? CalculateProbability(own, other, threshold) : CalculateProbability(own, other);
    if (byRatio) curGain->gains[0].deadlyRatio = ratioAbove(own, other, threshold);
    return rollPercent() < chance + actor->effects.seid24Value + actor->effects.seid434Value;
}

namespace outcome {
namespace {

// Under kInCounters the answer must be Counter alone: with the Riposte bit also set, or with
// neither bit, the theft does not fit. Kinds other than the two constants fit any attack.
bool fitsAttackKind(const StolenSeidParam& theft, int attackType) {
    constexpr int kOutsideCounters = 1, kInCounters = 2;
    const int answer = attackType & (AttackType::Counter | AttackType::Riposte);
    if (theft.attackKind == kOutsideCounters) return answer == 0;
    return theft.attackKind != kInCounters || answer == AttackType::Counter;
}

// Zero means nothing is taken. In percent mode an amount of 20 on an available 150 wants 30; with
// a capPerTake of 25 and 50 of a totalCap of 60 already taken, the smallest bound leaves 10.
int amountToSteal(const StolenSeidParam& theft, HistoryActor& victim, HistoryActor& thief) {
    constexpr int kFlat = 1, kInPercent = 2;
    const int total = getTotalV(theft, &thief);
    if (getTotalSize(theft, &thief) >= theft.maxTimes || total >= theft.totalCap) return 0;
    const int available = canStolenValue(theft, &victim, &thief);
    if (theft.mode != kFlat && theft.mode != kInPercent) return 0;
    const int wanted = theft.mode == kFlat ? theft.amount : theft.amount * available / 100;
    return std::min({wanted, theft.capPerTake, theft.totalCap - total, available});
}

}  // namespace

// The division is done in double, so 300 against 200 is 150 percent and a threshold of 120 leaves
// 30; a ratio below the threshold gives 0.
int ratioAbove(int own, int other, int thresholdPercent) {
    return std::max(truncateToInt(static_cast<double>(own) / other * 100 - thresholdPercent), 0);
}

/// What the prediction only noted, because the action might never have been carried out.
void Resolution::commitHeldChanges(Hit& hit) {
    HistoryActor& target = *hit.general;
    if (hit.weaknessPercent != 0) target.states.weaknessPercent = hit.weaknessPercent;
    if (hit.newTimeOfDay >= 0) history->msg_value_a = static_cast<int16_t>(hit.newTimeOfDay);
    if (hit.sourceKind != SourceKind::Any) {
        engage(actor, target);
        engage(target, actor);
    }
    if (gain.item && gain.item->ueid == ItemKind::TeachSpecialAbility)
        giveInterimEffect(actor, gain.item->power, gain.item->special_power);
}

// Picks the highest defence against attacks and the highest intelligence otherwise; on a tie the
// guard listed first stays. Only the chosen guard's counter rises.
void Resolution::redirectToGuard(Hit& hit) {
    if (hit.hpChange >= 0 || hit.sourceKind == SourceKind::Any) return;
    HistoryActor* best = nullptr;
    int bestValue = 0;
    for (const auto& [guard, terms] : hit.general->checkActorIsInType517()) {
        if (!appliesTo(js::getInt(terms, "type"), hit.sourceKind)) continue;
        if (guard->counters.guardAreaCount > js::getInt(terms, "count")) continue;
        const int value =
            hit.sourceKind == SourceKind::Attack ? guard->getDefenceValue() : guard->getIntellegenceValue();
        if (best && value <= bestValue) continue;
        best = guard;
        bestValue = value;
    }
    if (!best) return;
    ++best->counters.guardAreaCount;
    hit.general = best;
}

void Resolution::grantFurtherActions() {
    if (skill && skill->ex_seid.contains(SkillKind::ActAgain)) currentGeneral().turn.skillGrantsAction = 1;
}

// Runs after redirectToGuard, so a guard who took the hit over is asked in place of the first
// target.
void Resolution::queueDeadWords(Hit& hit) {
    std::vector<int> skills = hit.general->GetDeadWords();
    if (!skills.empty() && hit.general->GetCurHp() > 0) ai.deadWordsQueue.push_back({hit.general, std::move(skills)});
}

void Resolution::grantMoveAfterAction() {
    if (BattleActor::moveList.empty() || &actor != history->cur_actor) return;
    const ActorEffects& effects = actor.effects;
    const bool hasNotMoved = cellOf(actor) == BattleActor::moveList.front().cell;
    // Seid 404 needs an actor still on the first cell of moveList; seid 521 does not, and its
    // std::max avoids lowering a stage already reached.
    if (effects.seid404Value != 0 && hasNotMoved && effects.seid270Value == 0) actor.turn.moveStage = 1;
    if (effects.seid521Id != 0) actor.turn.moveStage = std::max(actor.turn.moveStage, 1);
}

// A failed roll clears critical, except for a skill with a nonzero skill_high, which keeps the
// value it came with. The Deadly bit stays in attackType until close() resets it.
void Resolution::decideDeadlyBlow() {
    if (ai.IsDeadlyAttack()) {
        ai.attackType |= AttackType::Deadly;
        gain.critical = 1;
    } else if (!skill || skill->skill_high == 0) {
        gain.critical = 0;
    }
}

void Resolution::stealAbilities(Hit& hit) {
    constexpr int kBothActions = 3;
    HistoryActor& victim = *hit.general;
    // A copy, since asking for a real ability may rebuild the effects.
    for (const StolenSeidParam& theft : std::vector(actor.effects.stolenSeids)) {
        if (!fitsAttackKind(theft, ai.attackType) || !isAbilityCode(theft.property)) continue;
        if (theft.targetKind != kBothActions && theft.targetKind != (skill ? SourceKind::Skill : SourceKind::Attack))
            continue;
        const int amount = amountToSteal(theft, victim, actor);
        if (amount == 0) continue;
        victim.adjustments.battleAdd[AbilityCode::toIndex(theft.property)] += amount;
        // getTotalSize and getTotalV read this entry, so a further theft under the same seid in
        // this action already counts it.
        actor.stolenValues.push_back({victim.actorId, amount, theft.seid, 0});
    }
}

}  // namespace outcome
