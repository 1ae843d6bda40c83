// Whether a candidate replaces the best action so far, under each of the three rule sets.

#include <cstdlib>
#include <optional>

#include "battle/ai/BattleAI.h"
#include "battle/ai/Field.h"
#include "battle/ai/choice/ClassCode.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"

using namespace field;

namespace {

constexpr int kOnlyMoveLeft = 2;
/// What an action without effect ranks as under the newer rules.
constexpr int kUseless = -25;

// The division drops the remainder: with a total of 105 the limit is 10, so 9 HP is low and 10 is
// not.
bool hasLowHp(const HistoryActor* general) {
    return general->GetCurHp() < general->getTotalHP() / 10;
}

// This check and the two after it accept null, so an action without a target simply answers no.
bool isForced(const HistoryActor* general) {
    return general && general->effects.seid503Value != 0;
}
bool isPreferred(const HistoryActor* general) {
    return general && general->effects.seid446Flag != 0;
}
bool isAsleep(const HistoryActor* general) {
    return general && general->states.has(StateCode::Coma);
}

// Swapping hands the outcome list over without copying it, and the final clear empties the
// candidate on both paths. The members are listed by hand: a new field of `ActionGain` is lost on
// taking unless it is added here or in `copyRating`.
void settle(ActionGain& best, ActionGain& candidate, int moveIndex, bool take) {
    if (take) {
        best.moveIndex = moveIndex;
        best.gains.swap(candidate.gains);
        const auto copy = [&](auto... members) { ((best.*members = candidate.*members), ...); };
        using G = ActionGain;
        copy(&G::actCell, &G::targetCell, &G::pierceEndCell, &G::skill, &G::item, &G::killCount, &G::totalDamage,
             &G::mainDamage, &G::counterPossible, &G::mpRestored, &G::mpCost, &G::hpDrained, &G::mpDrained,
             &G::critical, &G::landValue, &G::experience, &G::itemExperience);
    }
    candidate.gains.clear();
}

// Keeps the figures that `GetTotalGainEffectValue` worked out, so that the best action need not be
// rated again against the next candidate.
void copyRating(ActionGain& best, const ActionGain& candidate) {
    best.score = candidate.score;
    best.lowHpHealCount = candidate.lowHpHealCount;
    best.lowHpHitCount = candidate.lowHpHitCount;
    best.counterDamage = candidate.counterDamage;
    best.counterKnown = candidate.counterKnown;
    best.selfBuff = candidate.selfBuff;
    best.holdPosition = candidate.holdPosition;
}

// Counts generals with low HP whose HP would change in either direction, so it serves for hits and
// for heals.
int touchedInDanger(const ActionGain& gain) {
    int count = 0;
    for (const ActionSingleGain& outcome : gain.gains) count += outcome.hpChange != 0 && hasLowHp(outcome.general);
    return count;
}

/// Counts healing as a gain. A heal that would be partly wasted counts as nothing, and with `cancel` is struck out.
void recountHealing(ActionGain& gain, bool cancel) {
    gain.totalDamage = 0;
    for (ActionSingleGain& outcome : gain.gains) {
        // For a general that lacks 30 HP, a heal of 29 counts in full and one of 30 or more counts
        // as nothing. Losses of HP are added by their size.
        const int64_t missing = outcome.general->getTotalHP() - outcome.general->GetCurHp();
        if (outcome.hpChange <= 0 || outcome.hpChange < missing)
            gain.totalDamage += static_cast<int32_t>(std::abs(outcome.hpChange));
        else if (cancel)
            outcome.hpChange = 0;
    }
    gain.mainDamage = gain.totalDamage;
}

// A negative total marks healing. With the threshold on, the first target must be below two fifths
// of the healer's own maximum: for a healer with 500 HP, below 200. A heal that is not due keeps
// its negative total and so ranks below damage.
bool healIsDue(const ActionGain& gain, const HistoryActor& healer) {
    if (gain.totalDamage >= 0) return false;
    if (!modConst->EDITION_HEAL_THRESHOLD || gain.gains.empty()) return true;
    return gain.firstTarget() && gain.firstTarget()->GetCurHp() < healer.getTotalHP() * 2 / 5;
}

// `mainDamage` decides only when the totals are equal.
bool dealsMore(const ActionGain& candidate, const ActionGain& best) {
    return std::pair(candidate.totalDamage, candidate.mainDamage) > std::pair(best.totalDamage, best.mainDamage);
}

bool hurtsFromBetterLand(const ActionGain& candidate, const ActionGain& best) {
    return candidate.landValue > best.landValue && candidate.totalDamage > 0;
}

bool hurtsWithoutCounter(const ActionGain& candidate, const ActionGain& best) {
    return candidate.counterPossible < best.counterPossible && candidate.totalDamage > 0;
}

bool makesCopy(const SkillAttr* skill) {
    return skill && (skill->seid == SkillKind::Summon || skill->seid == SkillKind::SummonFlagged);
}

// Hidden copies do not count, so the side may summon again once its copy is hidden.
bool sideHasCopy(const HistoryActor& general) {
    return std::ranges::any_of(history->sideList(general.side), [](const HistoryActor* other) {
        return !isHidden(other) && other->copySourceNumber != 0;
    });
}

// Tries the four straight directions at distance 2, then 3, then 4, and takes the first free cell
// that the general may enter. Around (5, 5) the order starts with (5, 7), (7, 5), (3, 5) and (5,
// 3). Adjacent cells are not considered.
std::optional<DPoint> cellForCopy(HistoryActor& general, DPoint around) {
    for (int distance = 2; distance <= 4; ++distance) {
        for (const DPoint way : {DPoint(0, 1), DPoint(1, 0), DPoint(-1, 0), DPoint(0, -1)}) {
            const DPoint cell = moved(around, way, distance);
            if (onMap(cell) && !generalAt(cell) && general.MapisMoveable(cell.x, cell.y) != 0) return cell;
        }
    }
    return {};
}

// A skill counts by its score and anything else by its damage. Zero is tested before truncation,
// so a score of 0.4 ranks as 0 and not as `kUseless`. The penalty keeps good land from outweighing
// a real hit: nothing done on land worth 20 gives -5.
int effectOf(const ActionGain& gain) {
    if (gain.skill) return gain.score == 0 ? kUseless : truncateToInt(gain.score);
    return gain.totalDamage == 0 ? kUseless : gain.totalDamage;
}

/// The newer rules, when neither action stands out by kills or by generals in danger.
bool hasBetterEffect(const ActionGain& candidate, const ActionGain& best, const HistoryActor* general) {
    const int bestEffect = effectOf(best), effect = effectOf(candidate);
    const int bestWorth = bestEffect + best.landValue, worth = effect + candidate.landValue;
    // Giving up a counter is accepted if it costs nothing overall. A best action worth 40 with an
    // expected counter of 15 comes to 25, so an unanswered blow worth 30 replaces it. A general
    // with low HP accepts in any case.
    if (hurtsWithoutCounter(candidate, best))
        return hasLowHp(general) || bestWorth - (best.counterKnown ? best.counterDamage : 0) <= worth;

    // A candidate that invites a counter must still be ahead after paying for it. Worth 50 with a
    // counter of 20, it nets 30 and loses to an unanswered action worth 35. Passing this test does
    // not win yet; the comparison below must agree.
    if (candidate.counterPossible && candidate.counterKnown && candidate.firstTarget() && best.firstTarget()) {
        const int net = worth - candidate.counterDamage;
        if (!best.counterPossible ? net <= bestWorth : best.counterKnown && net <= bestWorth - best.counterDamage)
            return false;
    }
    const bool cheaper = candidate.skill && best.skill && candidate.skill->mp_consume < best.skill->mp_consume;
    return effect > bestEffect || (effect == bestEffect && (candidate.mainDamage > best.mainDamage || cheaper)) ||
           hurtsFromBetterLand(candidate, best);
}

}  // namespace

// The variant rules take precedence if both settings are on. What follows is the classic set, in
// which a best action with a forced target is not replaced on the ordinary verdict.
void BattleAI::UpdateMostGain(ActionGain* best, ActionGain* candidate, int moveIndex) {
    if (modConst->EDITION_VARIANT_RULES) return UpdateMostGain_new(best, candidate, moveIndex);
    if (modConst->OPEN_NEW_AI_LOGIC) return NewUpdateMostGain(best, candidate, moveIndex);

    bool take = classicRulesPrefer(*best, *candidate) && !isForced(best->firstTarget());
    // A summon overrides the verdict above. It is refused while the side has a copy in view, and
    // taken whenever a cell is free for a new one; with no free cell the ordinary verdict stands.
    if (makesCopy(candidate->skill)) {
        if (sideHasCopy(*actor)) {
            take = false;
        } else if (const auto cell = cellForCopy(*actor, candidate->actCell)) {
            candidate->targetCell = *cell;
            take = true;
        }
    }
    settle(*best, *candidate, moveIndex, take);
}

// The first rule that applies decides, so the order of the lines is the order of priority. For the
// enemy's colour, forced and preferred targets come before kills.
bool BattleAI::classicRulesPrefer(const ActionGain& best, ActionGain& candidate) {
    if (actor->turn.moveStage == kOnlyMoveLeft) return false;
    const HistoryActor* bestTarget = best.firstTarget();
    const HistoryActor* target = candidate.firstTarget();
    if (actor->colorSide == Side::Enemy) {
        if (isForced(target)) return true;
        if (isPreferred(bestTarget)) return false;
        if (isPreferred(target) && bestTarget) return true;
    }
    if (candidate.killCount > best.killCount) return true;
    // A sleeping target is left alone if there is another choice: it gives way to any candidate
    // with a target, and does not displace a target that is awake. The kill test above comes
    // first, so a sleeper is still chosen when that kills more.
    if (isAsleep(bestTarget) && target) return true;
    if (bestTarget && !isAsleep(bestTarget) && isAsleep(target)) return false;
    if (candidate.killCount != best.killCount) return false;
    if (candidate.landValue > best.landValue && hasLowHp(actor)) return true;
    return classicFiguresPrefer(best, candidate);
}

bool BattleAI::classicFiguresPrefer(const ActionGain& best, ActionGain& candidate) {
    // Must be read before the recount, which can set the HP change of a wasted heal to 0 and so
    // hide it from this count.
    const bool urgent = touchedInDanger(candidate) > 0;
    // Healing arrives as a negative total. The recount makes it positive, so the lines below can
    // compare it with damage.
    if (healIsDue(candidate, *actor)) recountHealing(candidate, true);

    const auto worth = [](const ActionGain& gain) { return gain.totalDamage + gain.landValue; };
    const auto worthAfterCounter = [&](const ActionGain& gain) {
        // `estimateCounter` reuses one record, so only the number is taken out before the next
        // call.
        return worth(gain) - estimateCounter(gain.firstTarget()).totalDamage;
    };
    if (hurtsWithoutCounter(candidate, best)) {
        // The estimate draws random numbers, so it is made even when the verdict is already clear.
        const bool asGood = !best.firstTarget() || worthAfterCounter(best) <= worth(candidate);
        return asGood || urgent || hasLowHp(actor);
    }
    if (candidate.counterPossible && candidate.firstTarget() && best.firstTarget()) {
        // Of two actions, a candidate worth 50 that draws a counter of 30 nets 20 and is refused
        // against an unanswered one worth 25.
        const int net = worthAfterCounter(candidate);
        if (net <= (best.counterPossible ? worthAfterCounter(best) : worth(best))) return false;
    }
    return urgent || dealsMore(candidate, best) || hurtsFromBetterLand(candidate, best);
}

void BattleAI::UpdateMostGain_new(ActionGain* best, ActionGain* candidate, int moveIndex) {
    // Rating also trims healing in the candidate's outcomes to what its targets lack. Equal values
    // keep the earlier action, and a best action with no outcomes and no MP figures is worth 0, so
    // a candidate has to be worth more than nothing.
    const double value = CaculateActionGainValue(candidate);
    const bool better = value > CaculateActionGainValue(best);
    // As under the other two rule sets, a general whose move after the action is all it has left takes no action:
    // acting again would earn that move again, and its side's phase would never end.
    settle(*best, *candidate, moveIndex, better && actor->turn.moveStage != kOnlyMoveLeft);
}

// The candidate must be rated first, since the comparison reads only the stored figures and does
// not work them out.
void BattleAI::NewUpdateMostGain(ActionGain* best, ActionGain* candidate, int moveIndex) {
    GetTotalGainEffectValue(candidate);
    const bool take = newerRulesPrefer(*best, *candidate);
    if (take) copyRating(*best, *candidate);
    settle(*best, *candidate, moveIndex, take);
}

// Kills come first, then land for a general with low HP, then heals and hits on generals with low
// HP, and only then the effect. If both actions heal the same nonzero number in danger, total
// amount or better land decides.
bool BattleAI::newerRulesPrefer(const ActionGain& best, const ActionGain& candidate) {
    if (actor->turn.moveStage == kOnlyMoveLeft) return false;
    if (candidate.killCount != best.killCount) return candidate.killCount > best.killCount;
    if (candidate.landValue > best.landValue && hasLowHp(actor)) return true;
    if (candidate.lowHpHealCount != best.lowHpHealCount) return candidate.lowHpHealCount > best.lowHpHealCount;
    if (candidate.lowHpHealCount != 0) return dealsMore(candidate, best) || candidate.landValue > best.landValue;
    if (candidate.lowHpHitCount < best.lowHpHitCount || avoidsCounter(candidate)) return false;
    return candidate.lowHpHitCount > best.lowHpHitCount || hasBetterEffect(candidate, best, actor);
}

/// A caster does not trade blows at a loss, and with nothing else to do stays where it is.
bool BattleAI::avoidsCounter(const ActionGain& candidate) {
    if (!candidate.counterPossible || candidate.counterDamage <= candidate.totalDamage || !candidate.firstTarget() ||
        choice::classCode(*actor) != choice::kCasterClass)
        return false;
    // This check also writes to the decision in progress: the mark goes on `curGain`, not on the
    // candidate, and only while no action has been chosen.
    if (curGain && curGain->moveIndex == kNoMove) curGain->holdPosition = 1;
    return true;
}

// The sign of the total must be read before `recountHealing` turns healing positive. A target that
// already has no HP gets no counter estimate, and `counterKnown` tells an estimated 0 from one
// never made.
void BattleAI::GetTotalGainEffectValue(ActionGain* gain) {
    if (gain->totalDamage > 0) gain->lowHpHitCount += touchedInDanger(*gain);
    if (gain->totalDamage < 0) {
        gain->lowHpHealCount += touchedInDanger(*gain);
        recountHealing(*gain, false);
    }
    if (gain->skill) gain->score = GetMostGainSkillEffectValue(gain);
    if (HistoryActor* target = gain->firstTarget(); gain->counterPossible && target && target->GetCurHp() > 0) {
        gain->counterDamage = estimateCounter(target).totalDamage;
        gain->counterKnown = 1;
    }
}
