/*
 * Manages a general's conditions in battle: buff stacks, state values, immunities, growth per
 * round, being charmed or held by another side, and the reset to a fresh state. The charm depends
 * on stacks: addBuffSeidStack stores the new count and then has applyControl move generals between
 * the side lists, while setBuffSeidStack and removeBuffById change stacks without moving anybody.
 * In each move the general joins the new list before leaving the old one, so a full list leaves
 * them where they are. State codes are translated by stateByte, which getStateS8 and setStateS8
 * share.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/StateCode.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// Null for a code that names no state byte.
template <class States>
auto* stateByte(States& states, int code) {
    // Declared with the type the switch returns, const or not, because a deduced return type has
    // to be the same at each return.
    decltype(&states.state931) byte = nullptr;
    if (code >= StateCode::PowerLevel && code <= StateCode::FortuneLevel) {
        byte = &states.abilityState[code - StateCode::PowerLevel];
    }
    switch (code) {
        case StateCode::Blind: return &states.state931;
        case StateCode::Confusion: return &states.state932;
        case StateCode::Poison: return &states.state933;
        case StateCode::Paralysis: return &states.state934;
        case StateCode::SpellSeal: return &states.state935;
        case StateCode::Coma: return &states.state936;
        case StateCode::HealReversal: return &states.state937;
        case StateCode::MovementLevel: return &states.speedState;
        case StateCode::Buff21: return &states.buff21State;
        default: return byte;
    }
}

/// Moves the charmed generals whose stacks pass the test to the other list. Whoever follows one that has left waits
/// for the next change of a stack.
template <class Test>
void changeSides(Side from, Side to, int newState, Test passes) {
    constexpr int kAttacksFreely = 1;
    ActorList& list = history->sideList(from);
    for (int position = 0; position < list.size(); ++position) {
        HistoryActor* general = list[position];
        if (general->states.buff23State == 0 || general->effects.hasFlag(SEID_EFFECT_FLAG::ControlImmunity)) continue;
        if (!passes(general->getCurBuffStack(ACTOR_BUFF::Control)) || !history->sideList(to).add(general)) continue;
        general->side = to;
        general->aiMode = kAttacksFreely;
        general->states.buff23State = newState;
        list.removeAt(position);
    }
}

/// The first enemy that can charm says at how many stacks the player's generals defect, and below how many they return.
void applyControl() {
    for (const HistoryActor* enemy : history->battle_enemy) {
        const int seid = enemy->effects.flag(SEID_EFFECT_FLAG::Controller);
        if (seid <= 0) continue;
        const NumberList& numbers = qvData->dicSeid.rowOrEmpty(seid).special_effe;
        changeSides(Side::Own, Side::Enemy, seid, [&](int stacks) { return stacks >= numbers[0]; });
        // With numbers[0] = 5 and numbers[3] = 2, a charmed general defects at 5 stacks, stays at
        // 2 to 4 and returns at 1. The -1 keeps buff23State nonzero, so the general still counts
        // as charmed and can defect again.
        changeSides(Side::Enemy, Side::Own, -1, [&](int stacks) { return stacks < numbers[3]; });
        // The moves may have changed the list of enemies, so the walk over it must not go on.
        return;
    }
}

/// Sends a general held on the own side back to its army. While that is full, the general stays held.
void release(HistoryActor& general, Side army, int32_t& rounds, int32_t& elapsed) {
    ActorList& own = history->battle_own;
    const auto held = std::ranges::find(own, general.actorId, &HistoryActor::actorId);
    if (held != own.end()) {
        // A place in the army is taken before the general leaves the own list. On failure the
        // counts stay untouched too, and a later call can try again.
        if (!history->sideList(army).add(*held)) return;
        own.remove(*held);
    }
    rounds = elapsed = 0;
    general.side = army;
}

struct Growth {
    int step = 0, cap = 0;
};

Growth bestGrowth(const EffectTriples& triples, int abilityCode) {
    Growth best;
    for (const auto& [code, step, cap] : triples.entries) {
        // Step and cap are raised separately and may come from different entries: (3, 10) and (5,
        // 8) give step 5 and cap 10.
        if (code == abilityCode) best = {std::max(best.step, step), std::max(best.cap, cap)};
    }
    return best;
}

void growForRound(const EffectTriples& triples, AbilityValues& gathered) {
    if (triples.id == 0) return;
    const Growth all = bestGrowth(triples, AbilityCode::All);
    for (int index = 0; index < AbilityValues::kCount; ++index) {
        const Growth own = bestGrowth(triples, AbilityCode::fromIndex(index));
        int32_t& value = gathered[index];
        // A cap for all abilities replaces the ability's own: value 8 with steps 5 and 3 and a
        // common cap of 12 becomes 12. Without one the own cap decides: value 18 with step 5 and
        // cap 20 becomes 20.
        if (all.cap > 0) {
            value = std::min(value + own.step + all.step, all.cap);
        } else {
            value = value + own.step > own.cap ? own.cap : value + own.step + all.step;
        }
    }
}

}  // namespace

// A negative n takes stacks away, and a sum of 0 or less removes the buff. The control check runs
// for any kind of buff, and after the store, since it reads the stored counts.
void HistoryActor::addBuffSeidStack(ACTOR_BUFF buff, int n) {
    if (n == 0) return;
    setBuffSeidStack(buff, getCurBuffStack(buff) + n);
    applyControl();
}

void HistoryActor::setBuffSeidStack(ACTOR_BUFF buff, int n) {
    if (n > 0) {
        buffStacks[buff] = n;
        return;
    }
    buffStacks.erase(buff);
    buffSeidTypes.erase(buff);
}

int HistoryActor::getCurBuffStack(ACTOR_BUFF buff) const {
    const auto entry = buffStacks.find(buff);
    return entry == buffStacks.end() ? 0 : entry->second;
}

void HistoryActor::removeBuffById(ACTOR_BUFF buff) {
    if (buff == ACTOR_BUFF::Brand) states.buff21State = 0;
    if (buff == ACTOR_BUFF::HealingBan) states.buff22State = 0;
    if (buff == ACTOR_BUFF::Control) states.buff23State = 0;
    setBuffSeidStack(buff, 0);
}

void HistoryActor::handlePowerUpPerRound(int kind) {
    constexpr int kInPercent = 1, kInPoints = 2;
    if (kind == kInPercent) growForRound(effects.seid471, adjustments.roundGrowthPercent);
    if (kind == kInPoints) growForRound(effects.seid472, adjustments.roundGrowthFlat);
}

int8_t HistoryActor::getStateS8(int code) const {
    if (code == StateCode::Controlled) return static_cast<int8_t>(states.buff23State);
    const int8_t* byte = stateByte(states, code);
    return byte ? *byte : 0;
}

void HistoryActor::setStateS8(int code, signed char value) {
    if (code == StateCode::Controlled) states.buff23State = value;
    if (int8_t* byte = stateByte(states, code)) *byte = value;
}

// An entry counts only when its stored value is not 0. A level code is also covered by the entry
// for all abilities, an abnormal state by the one for AllAbnormal.
bool HistoryActor::getIsImmunitied(int code) const {
    const auto listed = [&](int key) {
        const auto entry = effects.seid529Set.find(key);
        return entry != effects.seid529Set.end() && entry->second != 0;
    };
    const bool isLevel = code >= StateCode::PowerLevel && code <= StateCode::MovementLevel;
    return listed(code) || (isLevel && listed(AbilityCode::All)) ||
           (StateCode::isAbnormal(code) && listed(StateCode::AllAbnormal));
}

void HistoryActor::resetActorState(bool) {
    actionPose = 0;
    turn.actionFinished = 0;
    turn.seid270ActionUsed = 0;
    turn.seid382ActionsLeft = -1;
}

void HistoryActor::recoverState(bool full) {
    // The charm outlasts a recovery.
    states = {.buff23State = states.buff23State};
    removeBuffById(ACTOR_BUFF::Brand);
    removeBuffById(ACTOR_BUFF::HealingBan);
    missCount = 0;
    battleState = Presence::OnField;

    if (full) {
        SetCurHp(getTotalHP() < 0 ? 1 : getTotalHP());
    } else {
        setHpMp();
    }

    // Cleared after the HP is set, because SetCurHp with 0 can itself note a rescue and start its
    // cooldown.
    leaving = 0;
    survivedAtOneHp = 0;
    turn = {};
    counters = {};
    rescueRounds.clear();
    stolenValues.clear();
    action.controlledFlag = 0;
    lasting.seid445First = -1;
    effects.seid528Id = effects.seid528Value1 = 0;

    if (!effects.seid448List.empty()) {
        adjustments.abilityGainPercent = {};
        adjustments.killStacks = {};
    }
    if (!effects.seid441List.empty()) adjustments.abilityCutFlat = {};
    if (!effects.seid442List.empty()) adjustments.abilityCutPercent = {};
    adjustments.roundGrowthPercent = adjustments.roundGrowthFlat = {};
    adjustments.revengePercent = adjustments.revengeFlat = {};
    adjustments.revengeTimes1 = adjustments.revengeTimes2 = 0;
    initZero();
}

void HistoryActor::AddRoundAreaState(bool own) {
    constexpr int kValue = 100, kCertain = 100;
    const auto& areas = own ? effects.roundStateAreaOwn : lasting.roundStateAreaOther;
    auto& lists = own ? auras.roundAreaOwn : auras.roundAreaOther;
    for (size_t i = 0; i < lists.size(); ++i) {
        // Emptied first, so that repeated calls do not pile up entries; an area of 0 or less
        // leaves the list empty. As this changes auras, a census has to be discarded beforehand.
        lists[i].clear();
        if (areas[i] > 0) lists[i].emplace_back(areas[i], kValue, kCertain, 0);
    }
}

void HistoryActor::delete_controlled_by_enemy() {
    release(*this, Side::Enemy, enemyControlRounds, enemyControlElapsed);
}

void HistoryActor::delete_controlled_by_friend() {
    release(*this, Side::Friend, friendControlRounds, friendControlElapsed);
}

// Any mode but 2 and 3 asks for the same camp: for two generals of one group, mode 1 gives true
// and mode 2 false.
bool HistoryActor::filterFun(HistoryActor* other, int mode) const {
    constexpr int kOtherCamp = 2, kEverybody = 3;
    return mode == kEverybody || (other->getGroup() != getGroup()) == (mode == kOtherCamp);
}

bool HistoryActor::isArmored(int slot) const {
    const HistoryGood* items[] = {&weapon, &coat, &assist};
    return slot >= 0 && slot < std::ssize(items) && !items[slot]->isEmpty();
}

void HistoryActor::forceLeave() {
    // Has to be set before the HP: the check for survival uses this flag up and lets the general
    // fall, where a rescue would leave 1 HP.
    action.forceKill = 1;
    leaving = 1;
    effects.seid376Value = 0;
    SetCurHp(0);
}
