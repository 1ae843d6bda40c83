/*
 * Sets up the attacks that follow an action: strikes at further opponents in range, a walk that
 * ends in an attack, a strike forced on a comrade, a sweep through the range, a chain through a
 * formation, or a fresh choice of target. No step loops over its own strikes; it sets up at most
 * one and returns, and the marks and counters in `ai` carry the progress to the next call. A step
 * that finds nobody or has used up its count resets its mark, which ends the chain. Every strike
 * is planned as a gain in `ai.curGain` before its counter flag is set or it is shown.
 */
#include <algorithm>
#include <utility>

#include "battle/BattleActor.h"
#include "battle/control/sequence/ActionSequence.h"
#include "battle/control/sequence/Rules.h"

using namespace sequence;

namespace {

/// Keys of `BattleAI::formationBreak`. The generals struck so far follow the last.
enum BreakKey : int { kBreaker, kFirstVictim, kAttacksMade, kSavedAutoRun, kStop, kFirstStruck };
/// Keys of a general's formation-breaking counts: attacks that it makes in any case, and those that need a kill.
enum BreakCount : int { kUnconditional, kAfterKill };

// `made` counts the extra strikes so far, so a limit of 2 passes for 0 and 1. The limits are not
// added up: one source that still allows a strike is enough, whether the effect or one of the
// three items.
bool allowsAnotherStrike(HistoryActor& general, int made) {
    if (made < static_cast<uint8_t>(general.effects.seid29Value)) return true;
    return std::ranges::any_of(std::array{&general.weapon, &general.assist, &general.coat},
                               [&](HistoryGood* item) { return item->isNormalGood() && made < item->getInductNum(); });
}

}  // namespace

void ActionSequence::pursue() {
    HistoryActor* general = history->cur_actor;
    // This test also covers a null general, so the code below may use the pointer freely. The
    // remembered opponent is dropped along with the mark.
    if (!canStrike(general)) {
        ai.attackAroundPending = 0;
        ai.attackAroundTarget = nullptr;
        return;
    }
    const HitType& range = field::attackArea(general);
    // The remembered opponent is compared by address, so a null `attackAroundTarget` leaves nobody
    // out.
    const auto isNew = [&](const HistoryActor& opponent) { return &opponent != ai.attackAroundTarget; };
    HistoryActor* target =
        range.count == field::kAnywhere ? nullptr : findOpponent(*general, range, field::cellOf(general), isNew);
    if (target) {
        ++ai.chainAttackCount;
        ai.GenerateGain_AttackType(general, target->x, target->y, AttackType::Pursuit);
        ai.curGain->counterPossible = 1;
        markDoubleStrike(*general);
        show();
    }
    // This is a reference, so a value of 100 is turned into 0 in the general's own effects, not
    // just for this call. With 0 the last test below ends the pursuit after this strike.
    int32_t& allowed = general->effects.seid109Value;
    if (allowed == kCertain) allowed = 0;
    ai.attackAroundTarget = nullptr;
    // The count already includes the strike just made. With 3 allowed, the first pursuit gives 1 +
    // 1, which is below 3, and the step stays pending; the second gives 2 + 1 and ends it.
    if (!target || ai.chainAttackCount + 1 >= allowed) ai.attackAroundPending = 0;
}

// The attack itself is made after the walk, as a new action; a further kill arms this step again.
void ActionSequence::moveAndAttack() {
    // Cleared before any test, so that every early return leaves the step finished.
    ai.killChasePending = 0;
    HistoryActor* general = history->cur_actor;
    if (!isAlive(general) || ai.moveAttackCount >= static_cast<uint8_t>(general->effects.seid439Value)) return;
    const auto reachesOpponent = [&](const MovePath& path) { return findOpponent(*general, path.cell) != nullptr; };
    // The count rises only after this test, so a general with no listed cell in reach of an
    // opponent does not use up one of its moves.
    if (std::ranges::none_of(BattleActor::moveList, reachesOpponent)) return;

    ++ai.moveAttackCount;
    ai.GenerateMoveList(general);
    general->aiMode = AiMode::AttackOnly;
    ai.GenerateMostGain();
    if (!ai.curGain || ai.curGain->moveIndex == kNoMove) return ai.ClearGain();
    control.MoveActor(ai.curGain->moveIndex);
    if (firstTarget()) markDoubleStrike(*general);
}

// Unlike `pursue`, this leaves no opponent out and takes the first living one in range. The mark
// stays set after a strike: with a limit of 2, the calls that find the count at 0 and 1 strike,
// and the next one clears the mark.
void ActionSequence::pursueAfterKill() {
    HistoryActor* general = history->cur_actor;
    HistoryActor* target = general ? findOpponent(*general, field::cellOf(general)) : nullptr;
    if (!target || !allowsAnotherStrike(*general, ai.extraAttackCount)) {
        ai.killRepeatPending = 0;
        return;
    }
    ++ai.extraAttackCount;
    ai.GenerateGain_AttackType(general, target->x, target->y, AttackType::Pursuit);
    ai.curGain->counterPossible = 1;
    markDoubleStrike(*general);
    show();
}

// The target of the skill is made to strike one of its own.
void ActionSequence::turnOnAlly() {
    ai.attackAfterSkill = 0;
    HistoryActor* puppet = firstTarget();
    if (!puppet || !ai.curGain->skill || puppet->effects.seid519Id != 0) return;
    puppet->action.controlledFlag = 1;

    HistoryActor* ally = nullptr;
    // The offsets are applied to the puppet's cell, and the first comrade in their order is taken.
    for (const HitType::Offset& offset : field::offsets(field::attackArea(puppet))) {
        ally = field::comradeAt(puppet, field::moved(field::cellOf(puppet), offset));
        if (ally) break;
    }
    if (!ally) return;
    ally->action.controlledFlag = 1;
    inviteCounter(*puppet);
    // The counter flag belongs to the skill's gain, which is replaced below, so it is kept here
    // and written into the new gain.
    const int counterPossible = ai.curGain->counterPossible;

    // Runs while `cur_actor` is still the general who used the skill. That general is then kept in
    // `savedActor`, because the puppet takes its place for the forced strike.
    control.SetActionfinish();
    ai.savedActor = std::exchange(history->cur_actor, puppet);
    ai.actor = puppet;
    ai.curGain = ai.GetAttackGain(puppet->x, puppet->y, ally->x, ally->y, puppet, true);
    ai.curGain->counterPossible = counterPossible;
    ai.attackAfterSkill = 2;
    control.ActorDoAction();
}

// `sweepAttackNext` is the index of the next cell to search. If the victim stands on cell 2 of the
// range, the index is left at 3 and the next call goes on from there.
void ActionSequence::sweepAttack() {
    const auto endSweep = [&] { ai.pursuitTarget = ai.sweepAttackNext = 0; };
    HistoryActor* general = history->cur_actor;
    if (!firstTarget() || !general || !mayStrike(*general)) return endSweep();

    ActorEffects& effects = general->effects;
    const HitType& range = field::attackArea(general);
    // Resolving a strike may rebuild the effects, and the count with them.
    int32_t strikesLeft = effects.seid415Value;
    HistoryActor* target = nextInSweep(*general, range, ai.pursuitTarget, ai.sweepAttackNext);
    if (target) {
        strike(*general, *target, AttackType::Normal);
        inviteCounter(*general);
        if (range.count != field::kAnywhere) markDoubleStrike(*general);
        if (strikesLeft != 0) effects.seid415Value = --strikesLeft;
        if (effects.seid416Value != 0) ai.followUpSkill = 1;
    }

    // With a limited sweep and 2 strikes left, the first strike leaves 1 and the sweep goes on;
    // the second leaves 0, which refills the count from the effect's first value and ends the
    // sweep. Running out of opponents ends it without a refill.
    const bool limited = effects.seid389Value > 1 && effects.flag(SEID_EFFECT_FLAG::UnlimitedSweep, 1) != 1;
    const bool usedUp = limited && strikesLeft == 0;
    if (usedUp) effects.seid415Value = effectValues(effects.seid389Value)[0];
    if (usedUp || !target) endSweep();
}

// Formation breaking (po zhen): the general walks on from one opponent to the next.
void ActionSequence::breakFormation() {
    IntMap& chain = ai.formationBreak;
    HistoryActor* breaker = history->actor(valueAt(chain, kBreaker));
    // Each way out of the chain comes through here, so that the player's `auto_run` is put back.
    // The key is tested first because a chain may stop before its first link has saved anything.
    const auto stop = [&] {
        if (breaker) breaker->action.repeatAttackFlag = 0;
        if (chain.contains(kSavedAutoRun)) BattleControler::auto_run = chain[kSavedAutoRun];
        chain.clear();
    };
    if (!isAlive(breaker)) return stop();
    const int unconditional = valueAt(breaker->effects.seid533Map, kUnconditional);
    const int allowed = unconditional + valueAt(breaker->effects.seid533Map, kAfterKill);
    // With counts of 1 and 2 the chain stops once three attacks are made, while a sum of 0 sets no
    // limit. `kStop` was set by the link before, whose attack still went ahead.
    if ((allowed != 0 && valueAt(chain, kAttacksMade) >= allowed) || valueAt(chain, kStop) != 0) return stop();
    breaker->action.repeatAttackFlag = 1;

    IntMap struck{{valueAt(chain, kFirstVictim), 1}};
    // The loop gathers the ids of those already struck and leaves `freeKey` on the first unused
    // key. With entries under 5 and 6 it ends at 7, where this link's target is written.
    int freeKey = kFirstStruck;
    for (; chain.contains(freeKey); ++freeKey) struck[chain[freeKey]] = 1;

    // `try_emplace` keeps the value saved by the first link. A plain assignment would save the 1
    // written below on the second link, and the old setting would be lost.
    chain.try_emplace(kSavedAutoRun, BattleControler::auto_run);
    BattleControler::auto_run = 1;
    history->cur_actor = breaker;
    // Planning replaces the gain, so the kill count is read first and restored if no attack comes
    // of the plan.
    const int killsCounted = ai.curGain ? ai.curGain->killsCounted : 0;
    ai.GenerateMoveList(breaker);
    ai.GeneratePoZhenAttackMostGain(struck);

    HistoryActor* target = firstTarget();
    const int moveIndex = ai.curGain ? ai.curGain->moveIndex : kNoMove;
    if (moveIndex == kNoMove || !mayStrike(*breaker) || (moveIndex == 0 && !target)) {
        if (ai.curGain) {
            ai.curGain->killsCounted = killsCounted;
            ai.curGain->counterPossible = 0;  // to an attack that is not made
        }
        return stop();
    }
    if (target) chain[freeKey] = target->actorId;
    // A negative `hpChange` is a loss. At 30 HP a change of -30 leaves 0 and the chain goes on,
    // while -29 leaves 1 and makes this the last link. An unconditional count above 0 lets the
    // chain go on past a survivor.
    if (!target || (unconditional <= 0 && target->GetCurHp() + ai.curGain->gains[0].hpChange >= 1)) chain[kStop] = 1;
    ++chain[kAttacksMade];

    control.stateTimer = 0;
    ai.GenerateRealGain();
    history->CheckPosActor(breaker);
    control.MoveActor(moveIndex);
    control.state = BattleState::AiMoveWait;
}

// Each completed call lowers `bonusAttacks` by one. From 3, the calls at 3 and 2 open the target
// choice again, and the call at 1 ends the turn if no gain is planned.
void ActionSequence::retarget() {
    HistoryActor* general = history->cur_actor;
    const bool choosesAgain = ai.bonusAttacks > 1 && general;
    const bool turnEnds = ai.bonusAttacks == 1 && !ai.curGain;
    if (choosesAgain || turnEnds) {
        // This resets the preview numbers on the views; the plan in `ai.curGain` is not touched.
        BattleControler::ClearGain();
        control.selectedSkill = nullptr;
        control.selectedGood = nullptr;
    }
    if (choosesAgain) {
        ai.actor = general;
        control.enter(BattleState::ChooseTarget, BattleControler::kComputerPause);
        ai.GenerateAttackGainList(BattleActor::move_index);
    } else if (turnEnds) {
        if (general) markActed(*general);
        BattleActor::clearMoveList();
        // Returning here skips the decrement, so the count stays at 1 and the turn's end can be
        // tried again on a later call.
        if (guideHolds()) return;
        control.startEvents();
    }
    --ai.bonusAttacks;
}
