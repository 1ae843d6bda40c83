/*
 * Makes the strikes that follow a first attack, and then moves the striker or the target. A
 * repeat, a reaction after a skill and a siege each plan one more attack on the current gain's
 * first target. The push steps share `landedTarget`, ask `control` for the new cells and hand them
 * to `displace`. Each step resets its mark in `ai` even if it did nothing, except the siege, which
 * counts `attackMode` down over several calls.
 */
#include <algorithm>
#include <utility>

#include "battle/control/sequence/ActionSequence.h"
#include "battle/control/sequence/Rules.h"
#include "battle/replay/Displacement.h"

using namespace sequence;

namespace {

enum Facing : int16_t { kUp, kRight, kDown, kLeft };

// The column decides before the row, so a target at (3, 5) struck from (6, 2) turns right, not up.
// Rows count downwards. On the same cell the direction stays as it is.
void turnTowards(HistoryActor& target, const HistoryActor& striker) {
    if (target.x != striker.x)
        target.direction = target.x < striker.x ? kRight : kLeft;
    else if (target.y != striker.y)
        target.direction = striker.y < target.y ? kUp : kDown;
}

// A general whose `seid369Value` is not 0 strikes in a siege without losing its own turn.
void spendTurn(HistoryActor& general) {
    if (general.effects.seid369Value == 0) markActed(general);
}

/// The list ends at its first 0, so the later entries move up.
void forget(HistoryActor& general, int seid) {
    // The list keeps its length: {7, 9, 4, 0} without 9 becomes {7, 4, 0, 0}. Only the first match
    // goes.
    std::vector<int16_t>& seids = general.learnedSeids;
    const auto found = std::ranges::find(seids, seid);
    if (found == seids.end()) return;
    std::rotate(found, found + 1, seids.end());
    seids.back() = 0;
}

}  // namespace

void ActionSequence::repeatAttack() {
    HistoryActor* target = firstTarget();
    HistoryActor* acting = history->cur_actor;
    if (target) {
        const bool wasAlive = isAlive(target);
        const bool byAiActor = ai.preemptiveSwap != 0 || ai.attackMode != 0;
        HistoryActor* striker = byAiActor ? ai.actor : acting;
        // If `ai.actor` is the striker, the gain is planned even against a fallen target, but it
        // is shown only for one that was alive beforehand.
        if (striker && (wasAlive || byAiActor)) {
            ai.GenerateGain_AttackType(striker, target->x, target->y, AttackType::Double);
            if (wasAlive) show();
        }
        // Set whenever there was a target, even if no second strike came of it.
        if (acting) acting->action.pendingActionFlag = 1;
    }
    ai.doubleAttack = 0;
}

// The skill has lent its caster an effect for one normal attack, which follows now.
void ActionSequence::reactAfterSkill() {
    HistoryActor* target = firstTarget();
    HistoryActor* acting = history->cur_actor;
    if (target && acting && ai.actor) {
        // The skill is read from the current gain, so this and the counter flag come before
        // `aimAttack` plans the normal attack.
        if (ai.curGain->skill) forget(*acting, ai.curGain->skill->hurt_num);
        inviteCounter(*acting);
        const int counterPossible = ai.curGain->counterPossible;
        aimAttack(*ai.actor, *target);
        ai.curGain->counterPossible = counterPossible;
        control.ActorDoAction();
    }
    ai.pendingReaction = 0;
}

// Those who stand around the target strike it one after another.
void ActionSequence::besiege() {
    HistoryActor* source = ai.actor;
    HistoryActor* struck = firstTarget();
    if (!source || !struck) {
        ai.attackMode = 0;
        if (source) source->turn.besiegeMark = 0;
        return;
    }
    // Only the local pointers are exchanged, so that the siege goes on against the other of the
    // two.
    if (ai.preemptiveSwapRound == 1) std::swap(source, struck);
    spendTurn(*source);
    BattleControler::ClearGain();

    const HistoryActor* leader = history->cur_actor ? history->cur_actor : source;
    // At 1 no further striker is looked for. A mode of 3 therefore gives two strikes, at 3 and at
    // 2, and the call that finds 1 ends the siege.
    HistoryActor* striker = ai.attackMode != 1 && isAlive(struck) ? struck->RangeOfEnemy(leader->actorId) : nullptr;
    if (!striker || striker->turn.actionFinished) {
        ai.attackMode = 0;
        return;
    }
    striker->turn.besiegeMark = 1;
    // Moving from 1 to 2 keeps the next call from swapping the roles again. If no counter is
    // possible, the swap is given up altogether.
    if (!ai.curGain->counterPossible)
        ai.preemptiveSwapRound = 0;
    else if (ai.preemptiveSwapRound == 1)
        ai.preemptiveSwapRound = 2;
    strike(*striker, *struck, AttackType::Normal);
    --ai.attackMode;
    spendTurn(*striker);
}

HistoryActor* ActionSequence::landedTarget() const {
    // A hit chance of 0 counts as no target, so nobody is moved by an attack that cannot land. The
    // gain is read only once `firstTarget` has found somebody.
    return ai.actor && firstTarget() && ai.curGain->gains[0].hitChance != 0 ? firstTarget() : nullptr;
}

// The push tests arm their marks again, so each step clears its mark last.

void ActionSequence::burstPush() {
    if (HistoryActor* target = landedTarget()) {
        DPoint strikerCell, targetCell;
        control.needBurstAttack(ai.actor, target, strikerCell.x, strikerCell.y, targetCell.x, targetCell.y);
        // The facing is worked out from the cells held during the strike, so it has to come before
        // the moves. The target leaves first and the striker second.
        turnTowards(*target, *ai.actor);
        displace(*target, targetCell);
        displace(*ai.actor, strikerCell);
    }
    ai.burstDone = 0;
}

void ActionSequence::dragPush() {
    if (HistoryActor* target = landedTarget()) {
        DPoint strikerCell, targetCell;
        control.needDragAttack(ai.actor, target, strikerCell.x, strikerCell.y, targetCell.x, targetCell.y);
        turnTowards(*target, *ai.actor);
        // The reverse order of `burstPush`: the striker steps back first, and the target is moved
        // after it.
        displace(*ai.actor, strikerCell);
        displace(*target, targetCell);
    }
    ai.dragDone = 0;
}

void ActionSequence::chargePush() {
    HistoryActor* target = landedTarget();
    if (target && (ai.chargePushState == 1 || ai.chargePushPlain == 1)) {
        DPoint cell;
        control.needAssault(ai.actor, target, cell.x, cell.y);
        turnTowards(*target, *ai.actor);
        displace(*target, cell);
    }
    ai.chargePushState = ai.chargePushPlain = 0;
}

void ActionSequence::longChargePush() {
    HistoryActor* target = landedTarget();
    if (target && ai.assaultDone == 1) {
        DPoint cell;
        control.needAssaultTotal(ai.actor, target, cell.x, cell.y);
        turnTowards(*target, *ai.actor);
        displace(*target, cell);
    }
    ai.assaultDone = 0;
}

void ActionSequence::breakThrough() {
    if (HistoryActor* target = landedTarget()) {
        DPoint cell;
        control.needAssaultArray(ai.actor, target, cell.x, cell.y);
        // Only the striker moves here; the target keeps its cell and its direction.
        displace(*ai.actor, cell);
    }
    ai.breakThroughDone = 0;
}

void ActionSequence::returnAfterHit(HistoryActor* general) {
    // A push may have filled the cell in the meantime.
    const DPoint start(control.moveStartX, control.moveStartY);
    // If another general now stands on the starting cell, this one stays where the attack left it.
    if (general && !field::takenByOther(general, start)) displace(*general, start);
    ai.hitAndRun = 0;
}
