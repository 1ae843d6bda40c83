/*
 * Fires the effects that were queued during an action, such as pushes, banishments, curses and
 * calls back to the field. `takeQueuedEffect` removes an entry from the queue, passes its numbers
 * to the matching handler and returns, so one call fires at most one effect; when nothing can
 * fire, it empties the queue. The handlers either change the generals and add a script command, or
 * fill a gain that travels with an attack on the general's own cell and is then shown.
 * `pendingEffects` and `pendingEffectCounts` describe the same queue and have to shrink together.
 */
#include <algorithm>
#include <utility>

#include "battle/ViewState.h"
#include "battle/control/sequence/ActionSequence.h"
#include "battle/control/sequence/Rules.h"
#include "battle/replay/ChangedPoints.h"
#include "battle/replay/Displacement.h"
#include "platform/engine/base/Geometry.h"
#include "platform/engine/system/Random.h"

using namespace sequence;

namespace {

using Flag = SEID_EFFECT_FLAG;
using Groups = std::map<int, std::vector<HistoryActor*>>;

/// The groups of a shown effect.
enum Group : int { kTouched, kMoved };
/// State bits of the commands that show an effect.
constexpr int kNoState = 0, kPushedState = 2, kBrandState = 2048;
/// The mode of `HistoryActor::filterFun`.
constexpr int kOtherCamp = 2;

std::vector<HistoryActor*> opponentsIn(int areaId, const HistoryActor& general) {
    return history->getActorsWithAttackID(areaId, engine::Vec2(general.x, general.y),
                                          [&](HistoryActor* other) { return general.filterFun(other, kOtherCamp); });
}

const Seid& recordBehind(const HistoryActor& general, Flag flag) {
    return effectRecord(general.effects.flag(flag));
}

// A Fisher-Yates shuffle: each place from the back is swapped with one at or before it. For four
// generals the draws are below 4, 3 and 2, and a general may stay where it is.
void shuffle(std::vector<HistoryActor*>& generals) {
    for (int last = static_cast<int>(generals.size()) - 1; last > 0; --last)
        std::swap(generals[last], generals[engine::Random::below(last + 1)]);
}

}  // namespace

void ActionSequence::fireMapEffects() {
    // `std::exchange` empties the queue before the first effect fires, so an effect queued
    // meanwhile lands in the new map and cannot disturb this loop.
    for (const auto& effect : std::exchange(ai.pendingMapEffects, {})) control.deadMapSeid(effect.first);
}

void ActionSequence::takeQueuedEffect() {
    constexpr int kSpreadBrand = static_cast<int>(Flag::SpreadBrand);
    // The loop runs over a copy because `dropQueuedEffect` erases from the real map, which would
    // invalidate the iterators. The copy also keeps `values` alive while a handler uses it.
    for (const auto& [general, effects] : decltype(ai.pendingEffects)(ai.pendingEffects)) {
        for (const auto& [kind, values] : effects) {
            // An effect that cannot fire leaves the queue too, or the action would never end.
            dropQueuedEffect(general, kind);
            // An entry without a general has been dropped just above and is passed over. Likewise,
            // an effect whose condition fails lets the loop try the next one within the same call.
            if (!general) continue;
            switch (static_cast<Flag>(kind)) {
                case Flag::RoundPush: return pushAway(*general, values);
                case Flag::RoundRandomTargets: return banish(*general, values);
                case Flag::SpreadBrand:
                    if (valueAt(ai.afterActionEffectCounts, kSpreadBrand) >= 1) return spreadBrand(*general);
                    break;
                case Flag::RoundBuff:
                    if (mayCast(*general)) return curseOpponents(*general, values);
                    break;
                case Flag::CallBack:
                    if (mayCast(*general)) return callBack(*general, values);
                    break;
                default: break;
            }
        }
    }
    // Reached only when nothing fired. Clearing both maps also removes a count that had no entry
    // left to match it.
    ai.pendingEffects.clear();
    ai.pendingEffectCounts.clear();
}

void ActionSequence::dropQueuedEffect(HistoryActor* general, int kind) {
    // A count of 2 becomes 1 and stays, while a count of 1 is erased. A kind that is present in
    // the map therefore still has an effect waiting, which is what `spreadBrand` tests.
    if (--ai.pendingEffectCounts[kind] < 1) ai.pendingEffectCounts.erase(kind);
    ai.pendingEffects[general].erase(kind);
    if (ai.pendingEffects[general].empty()) ai.pendingEffects.erase(general);
}

void ActionSequence::pushAway(HistoryActor& general, const std::vector<int32_t>& list) {
    constexpr int kArea = 1, kEffectId = 2;
    const NumberList values(list);
    Groups groups{{kTouched, opponentsIn(values[kArea], general)}};
    for (HistoryActor* pushed : groups[kTouched]) {
        if (pushed == &general) continue;
        DPoint cell;
        BattleControler::needAssaultToMap(&general, pushed, true, cell.x, cell.y);
        // Everyone in the area except the general turns, including those who cannot be moved; an
        // unchanged cell then ends the work for that opponent.
        pushed->setDirectionBasedOnPosition(general.x, general.y);
        if (cell == field::cellOf(pushed)) continue;

        // This may insert a new group into the map during the loop. Insertion into a `std::map`
        // moves no existing element, so the group being looped over stays valid.
        groups[kMoved].push_back(pushed);
        auto x = static_cast<uint16_t>(cell.x), y = static_cast<uint16_t>(cell.y);
        // Two opponents may be sent to the same cell, so a taken one is exchanged for a free cell
        // nearby; `x` and `y` are changed in place.
        if (field::takenByOther(pushed, cell)) history->FindNearestBlackPos(pushed, x, y);
        displace(*pushed, {x, y});
    }
    control.scriptHandler.GenerateScriptListAction(general.actorId, effectRecord(values[kEffectId]).sename,
                                                   ViewState::Swing, groups, kPushedState);
}

void ActionSequence::banish(HistoryActor& general, const std::vector<int32_t>& list) {
    constexpr int kMode = 0, kArea = 1, kCount = 2, kEffectId = 4;
    constexpr int kAtRandom = 1;  // any other mode is the code of the ability whose best holders go
    const NumberList values(list);
    std::vector<HistoryActor*> victims = opponentsIn(values[kArea], general);
    // Either way those who are to go stand at the front of the list. The sort is descending and
    // stable, so equals keep the order in which the area search found them.
    if (values[kMode] == kAtRandom)
        shuffle(victims);
    else
        std::ranges::stable_sort(victims, std::greater(),
                                 [&](HistoryActor* victim) { return victim->getTotalAbiByType(values[kMode]); });
    // The clamp turns a negative count into 0 and a count of 5 with three victims into 3. Without
    // it, `resize` would pad the list with null pointers, which the loop below would follow.
    victims.resize(std::clamp(values[kCount], 0, static_cast<int>(victims.size())));

    // Their HP go at once, where no command of the replay takes them.
    const ChangedPoints banished;
    for (HistoryActor* victim : victims) victim->forceLeave();
    banished.record();
    control.scriptHandler.GenerateScriptListAction(general.actorId, effectRecord(values[kEffectId]).sename,
                                                   ViewState::Swing, {{kTouched, victims}}, kNoState);
}

// This effect has already left the queue. If two generals had it queued, the first call still
// finds the kind waiting and leaves the after-action count alone, and the second call lowers it,
// from 1 to 0 for example.
void ActionSequence::spreadBrand(HistoryActor& general) {
    constexpr int kKind = static_cast<int>(Flag::SpreadBrand);
    std::vector<HistoryActor*> shown;
    control.GenerateRoundScriptList(&general, Flag::SpreadBrand, shown);
    control.scriptHandler.GenerateScriptListAction(shown, kBrandState);
    // The entry stays, at 0, so that the closing does not queue the effect again.
    if (!ai.pendingEffectCounts.contains(kKind)) --ai.afterActionEffectCounts[kKind];
}

// An attack on the general's own cell hits nobody; it only carries the effect to the commands.
void ActionSequence::startCarrierGain(HistoryActor& general) {
    history->cur_actor = ai.actor = &general;
    aimAttack(general, general);
}

void ActionSequence::curseOpponents(HistoryActor& general, const std::vector<int32_t>& list) {
    constexpr int kBuffValue = 4;
    const NumberList values(list);
    const int stacks = values[0], damage = values[1];
    const Seid& record = recordBehind(general, Flag::RoundBuff);
    // The buff code is the record's value at index 4; a record too short to have one gives Brand.
    const ACTOR_BUFF buff = record.special_effe.inRange(kBuffValue)
                                ? static_cast<ACTOR_BUFF>(record.special_effe[kBuffValue])
                                : ACTOR_BUFF::Brand;
    startCarrierGain(general);
    ActionGain& gain = *ai.curGain;
    gain.noticeText = record.sename;

    for (HistoryActor* opponent : history->battleActors()) {
        if (opponent->battleState != Presence::OnField || !general.filterFun(opponent, kOtherCamp)) continue;
        // The stacks are added at once, while the HP loss only goes into the gain and is settled
        // after the loop.
        opponent->addBuffSeidStack(buff, stacks);
        ActionSingleGain& outcome = gain.gains.add(ActionSingleGain(opponent));
        outcome.hpChange = -static_cast<int64_t>(damage);
        if (buff == ACTOR_BUFF::Brand) outcome.state957Change = -1;
        if (buff == ACTOR_BUFF::Control) outcome.state959Change = -1;
        outcome.sureHit = outcome.cannotUseHere = 1;  // no roll, and no magic shown
        // Damage equal to the current HP counts as a kill: 40 against 40 does, 39 does not.
        if (damage >= opponent->GetCurHp()) ++gain.killCount;
        gain.totalDamage += damage;
    }
    ai.GenerateRealGain();
    show();
}

void ActionSequence::callBack(HistoryActor& general, const std::vector<int32_t>& numbers) {
    startCarrierGain(general);
    std::map<int32_t, DPoint> cells;
    for (int number : numbers) {
        // The list holds ids plus 1, so 5 looks up general 4. Unknown generals and those who are
        // on the field are passed over.
        const HistoryActor* absent = history->FindActor(number - 1);
        if (!absent || absent->battleState == Presence::OnField) continue;
        auto x = static_cast<uint16_t>(absent->startX), y = static_cast<uint16_t>(absent->startY);
        // The general called back returns to its starting cell. If somebody other than the caller
        // stands there, a free cell nearby is used instead.
        HistoryActor* occupant = history->FindActorPosition(x, y);
        if (occupant && occupant != &general) history->FindNearestBlackPos(occupant, x, y);
        // By number, the id + 1, as the commands of the call read it.
        cells[absent->actorId + 1] = {x, y};
    }
    // With nobody to call back, the carrier attack is not shown.
    if (cells.empty()) return;
    ai.curGain->noticeText = recordBehind(general, Flag::CallBack).sename;
    ai.curGain->pushedTo = std::move(cells);
    show();
}
