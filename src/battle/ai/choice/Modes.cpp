/*
 * Chooses the action and destination of one general according to its AI mode. Each mode walks some
 * cells of the move list through one shared `CellSearch` and offers the result for each to
 * `curGain`; several modes fall back on plain movement when nothing was chosen. `curGain`
 * therefore has to exist before a mode runs. A mode can also rewrite the general's `aiMode`, which
 * lasts beyond this decision. The last function is a separate search for normal attacks that
 * leaves out given targets.
 */
#include "battle/BattleActor.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/ai/choice/CellSearch.h"
#include "battle/ai/choice/MostGainCache.h"
#include "platform/engine/system/Random.h"

using namespace field;

namespace {

BattleAI::GainPtr noAction() {
    auto gain = std::make_unique<ActionGain>();
    gain->moveIndex = kNoMove;
    return gain;
}

// The members are initialised in the order declared, and `search` and `actor` both draw on `ai`,
// so `ai` must stay first.
struct Decision {
    void make() {
        switch (actor->aiMode) {
            case AiMode::Passive:
                for (int i = 0; i < cells; ++i) offerIfAction(search.anyAction(i), i);
                return;
            case AiMode::Aggressive: return advance(&CellSearch::anyAction);
            case AiMode::Hold: return hold();
            case AiMode::AttackTarget: return hunt();
            case AiMode::GoToPoint: return fightTowardsPoint();
            case AiMode::Follow: return follow();
            case AiMode::FleeToPoint: return flee();
            case AiMode::AttackOnly: return advance(&CellSearch::normalAttack);
        }
    }

    // Offers cells without an action too, unlike the passive mode, so that a wounded general can
    // still be drawn to better land. Movement is also worked out when the chosen action is marked
    // `selfBuff`.
    void advance(ActionGain& (CellSearch::*bestFrom)(int)) {
        for (int i = 0; i < cells; ++i) offer((search.*bestFrom)(i), i);
        if (undecided() || ai.curGain->selfBuff) ai.GenerateMostNearPos();
    }

    // Uses only entry 0 of the move list, whatever other cells can be reached.
    void hold() { offerIfAction(search.anyAction(0), 0); }

    void hunt() {
        const HistoryActor* quarry = history->FindActor(actor->aiTargetId);
        if (!quarry || isHidden(quarry)) {
            actor->aiTargetId = 0;
            actor->aiMode = AiMode::Aggressive;
            // The mode has just become aggressive, so this second call cannot come back here.
            return make();
        }
        for (int i = 0; i < cells; ++i) {
            ActionGain& action = search.anyAction(i);
            // The first cell whose best action hits the quarry ends the search, without a
            // comparison with what was found before. The other actions compete as usual in case no
            // cell offers this.
            if (action.moveIndex != kNoMove && action.firstTarget() == quarry) {
                *ai.curGain = std::move(action);
                return;
            }
            offerIfAction(action, i);
        }
        if (undecided()) moveTo(ai.GenerateMostNearPos(quarry->x, quarry->y));
    }

    void fightTowardsPoint() {
        for (int i = 0; i < cells; ++i) offer(search.anyAction(i), i);
        if (undecided()) moveTo(ai.GenerateMostNearPos(actor->aiTargetX, actor->aiTargetY));
    }

    // Only the reachable cell nearest the leader is searched, so an action elsewhere does not pull
    // the general away. Without a leader it changes to holding its place.
    void follow() {
        const HistoryActor* leader = history->FindActor(actor->aiTargetId);
        if (!leader) return settleDown();
        const int beside = ai.GenerateMostNearPos(leader->x, leader->y);
        offer(search.anyAction(beside), beside);
        if (undecided()) moveTo(beside);
    }

    // The move is entered first and stands unless an action replaces it. A wounded general may
    // cast on itself from the destination; one that already stands on the point changes to
    // holding.
    void flee() {
        const int nearest = ai.GenerateMostNearPos(actor->aiTargetX, actor->aiTargetY);
        moveTo(nearest);
        if (cellOf(actor) == DPoint(actor->aiTargetX, actor->aiTargetY))
            settleDown();
        else if (actor->GetCurHp() < actor->getTotalHP())
            offerIfAction(search.castOnSelf(nearest), nearest);
    }

    void settleDown() {
        actor->aiMode = AiMode::Hold;
        hold();
    }

    bool undecided() const { return ai.curGain->moveIndex == kNoMove; }
    void offer(ActionGain& action, int index) { ai.UpdateMostGain(ai.curGain.get(), &action, index); }
    void offerIfAction(ActionGain& action, int index) {
        if (action.moveIndex != kNoMove) offer(action, index);
    }

    void moveTo(int index) {
        // An index past the list leaves the decision as it was, so the general may end up with no
        // move.
        if (index >= cells) return;
        ai.curGain->moveIndex = index;
        ai.curGain->actCell = BattleActor::moveList[index].cell;
        ai.curGain->gains.clear();
    }

    BattleAI& ai;
    HistoryActor* actor = ai.actor;
    int cells = static_cast<int>(BattleActor::moveList.size());
    CellSearch search{ai};
};

}  // namespace

void BattleAI::GenerateMostGain() {
    curGain = noAction();
    Decision{*this}.make();
    // The remembered values depend on HP, states and places that later actions change, so they
    // must not reach the next decision.
    mostGainCacheReset();
}

void BattleAI::GeneratePoZhenAttackMostGain(const IntMap& excluded) {
    curGain = noAction();
    const Standstill standstill;
    const int noCounterChance = static_cast<uint8_t>(actor->effects.seid27Value);
    ActionGain candidate;
    for (int i = 0; i < std::ssize(BattleActor::moveList); ++i) {
        const DPoint from = BattleActor::moveList[i].cell;
        // The general's own cell passes; a cell held by a comrade cannot be entered.
        if (const HistoryActor* comrade = comradeAt(actor, from); comrade && comrade != actor) continue;
        forEachCellInRange(attackArea(actor), from, [&](DPoint at) {
            HistoryActor* target = opponentAt(actor, at);
            if (!target || excluded.contains(target->actorId) || isUntargetable(target) || target->GetCurHp() <= 0)
                return;
            candidates::buildAttack(candidate, actor, from, at, true);
            // A confused or sleeping target does not get this roll. For the others a higher
            // `seid27Value` makes a counter less likely: at 30, only a roll of 31 or more lets the
            // target answer, and then only if the cell is in its reach.
            const bool alert = !target->states.has(StateCode::Confusion) && !target->states.has(StateCode::Coma);
            if (alert && engine::Random::below(100) > noCounterChance)
                candidate.counterPossible = target->inAttackArea(from.x, from.y);
            UpdateMostGain(curGain.get(), &candidate, i);
        });
    }
}
