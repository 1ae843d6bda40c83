// The two lists that open a side's round: everybody's changes, then the healers' work.
#include <algorithm>

#include "graphics/DPoint.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using namespace lists;

namespace {

// The generals come out side by side in the order of `sides`, and in list order within a side. The
// vector holds its own copy of the pointers, so a loop over it is not disturbed if a side list
// changes meanwhile.
std::vector<HistoryActor*> presentOf(History& state, std::initializer_list<Side> sides) {
    std::vector<HistoryActor*> generals;
    for (Side side : sides)
        for (HistoryActor* general : state.sideList(side))
            if (onField(*general)) generals.push_back(general);
    return generals;
}

std::vector<HistoryActor*> presentOfCamp(History& state, bool enemy) {
    return enemy ? presentOf(state, {Side::Enemy}) : presentOf(state, {Side::Own, Side::Friend});
}

/// Sends back the generals whose time on the player's side is up.
void endControl(History& state) {
    // The return to the friends waits until the whole list has been counted. A general whose two
    // terms end together is thus released from the enemy's control first.
    std::vector<HistoryActor*> returningFriends;
    for (HistoryActor* general : presentOf(state, {Side::Own})) {
        // Zero rounds means that no term is running, and the elapsed count then stands still. With
        // a term of 2 and a count of 0, the first pass makes it 1 and the second makes it 2, which
        // ends the term.
        if (general->enemyControlRounds != 0 && ++general->enemyControlElapsed >= general->enemyControlRounds)
            general->delete_controlled_by_enemy();
        if (general->friendControlRounds != 0 && ++general->friendControlElapsed >= general->friendControlRounds)
            returningFriends.push_back(general);
    }
    for (HistoryActor* general : returningFriends) general->delete_controlled_by_friend();
}

}  // namespace

void ScriptHandler::ChangeActorState(HistoryActor* general) {
    // The states go first because the upkeep reads them: a poison that wears off here is already
    // gone when the upkeep works out its loss.
    writeRoundStates(ListWriter(*this), *general);
    writeRoundUpkeep(ListWriter(*this), *general);
}

void ScriptHandler::GenerateScriptListActorState(int side, History* state) {
    const bool enemy = side != 0;
    ListWriter(*this).begin();
    for (HistoryActor* general : presentOfCamp(*state, enemy)) ChangeActorState(general);
    for (HistoryActor* opponent : presentOfCamp(*state, !enemy))
        opponent->counters.countedAttacks = opponent->counters.jointStrikeUses = 0;
    // The terms of control advance at the opening of the enemy's round alone, not at both
    // openings.
    if (enemy) endControl(*state);
    rewind();
}

void ScriptHandler::GenerateScriptListSpecialOccuActorState(int side, History* state) {
    ListWriter(*this).begin();
    for (HistoryActor* general : presentOfCamp(*state, side != 0))
        if (general->effects.seid46Value != 0) ChangeSpecialOccuActorState(general);
    rewind();
}

void ScriptHandler::ChangeSpecialOccuActorState(HistoryActor* healer) {
    static constexpr DPoint kAround[] = {{-1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}, {0, 1}, {1, 0}, {1, 1}};
    for (const DPoint& step : kAround) {
        if (HistoryActor* patient = history->FindOwnActorPosition(healer, healer->x + step.x, healer->y + step.y))
            recoverUnnormalState(healer, patient);
    }
    // With the value 1 the healer is also its own patient, after the neighbours; other nonzero
    // values treat the neighbours alone.
    if (healer->effects.seid46Value == 1) recoverUnnormalState(healer, healer);
}

void ScriptHandler::recoverUnnormalState(HistoryActor* healer, HistoryActor* target) {
    ListWriter out(*this);
    for (const Ailment& ailment : kAilments) {
        if (target->getStateS8(ailment.code) == 0) continue;
        out.pose(*healer, ViewState::SpinAgain);
        out.cure(*target, ailment.flag);
    }
    target->setStateS8(StateCode::Poison, 0);
    if (healer->effects.seid46Value != 1) return;

    // A fifth of the base hit points, but no more than is missing: a base of 1000 gives 200, and a
    // target that lacks 150 gets 150.
    const int64_t fifth = static_cast<int32_t>(target->GetBaseHp() / 5);
    out.pose(*healer, ViewState::SpinAgain);
    out.changePoints(*target, std::min(fifth, target->getTotalHP() - target->GetCurHp()));
}
