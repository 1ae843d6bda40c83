/*
 * Works out which effects of the generals fire at the start or end of a phase, or after an action.
 * Brand spreading changes stacks at once and then scripts an animation for those touched. The
 * other effects are queued in the battle AI's pendingEffects, by general and flag, and the battle
 * state is set to RunAction. An older entry for the same general and flag is dropped before the
 * conditions are tested, so numbers from an earlier phase do not linger.
 */
#include <optional>

#include "battle/control/action/ActionRules.h"
#include "platform/engine/scene/Node.h"

using namespace action;

namespace {

using Generals = std::vector<HistoryActor*>;

constexpr SEID_EFFECT_FLAG kSpreadBrand = SEID_EFFECT_FLAG::SpreadBrand;
/// The bit under which a state change only plays its animation.
constexpr int kShowStateChange = 2048;
/// For `HistoryActor::filterFun`.
constexpr int kAnySide = 3;

/// The keys of the brand-spreading flag, and the values of its effect.
enum BrandKey { kWhenKey, kSeidKey };
// Indices into the effect's values, starting at 1; the count is therefore 4, the least size that
// makes the last index valid.
enum BrandValue { kBrandArea = 1, kStacksForOthers, kStacksWhenAlone, kBrandValueCount };
/// The keys under which two flags name their phase.
constexpr int kRoundPushSideKey = 0, kRandomTargetsSideKey = 3;
/// The values of an effect that fires every so many rounds.
enum PeriodicValue { kInterval, kPhaseCode, kFirstParameter };

bool isOnField(const HistoryActor* general) {
    return general && general->battleState == Presence::OnField;
}

/// A copy, as an effect may move a general to another army.
Generals armyOf(Side side) {
    // A side outside Own to Enemy yields an empty army, so the loops over it do nothing.
    return side >= Side::Own && side <= Side::Enemy ? history->sideList(side).items() : Generals();
}

bool spreadsBrandAt(const HistoryActor& general, TRIGGER_TIME time) {
    return general.effects.flag(kSpreadBrand, kWhenKey) == static_cast<int>(time);
}

// Removes the general's own entry along with its last flag, so no empty entry is left behind. The
// counts in pendingEffectCounts are not lowered.
void dropQueued(BattleAI& ai, HistoryActor* general, SEID_EFFECT_FLAG flag) {
    const auto queued = ai.pendingEffects.find(general);
    if (queued == ai.pendingEffects.end()) return;
    queued->second.erase(static_cast<int32_t>(flag));
    if (queued->second.empty()) ai.pendingEffects.erase(queued);
}

// The count and the state change even when there are no numbers; in that case nothing is stored
// under the general.
void queue(BattleControler& controller, HistoryActor* general, SEID_EFFECT_FLAG flag, std::vector<int32_t> numbers) {
    ++controller.ai.pendingEffectCounts[static_cast<int32_t>(flag)];
    controller.state = BattleState::RunAction;
    if (!numbers.empty()) controller.ai.pendingEffects[general][static_cast<int32_t>(flag)] = std::move(numbers);
}

/// Queues the flag's own numbers if the one under `key` is `wanted`.
bool queueFlagIf(BattleControler& controller, HistoryActor* general, SEID_EFFECT_FLAG flag, int key, int wanted) {
    const ActorEffects::ValueMap& values = flagValues(*general, flag);
    // The empty test keeps a general without the flag from matching by whatever value a missing
    // key reads as.
    if (values.empty() || general->effects.flag(flag, key) != wanted) return false;
    std::vector<int32_t> numbers;
    // Keys are dropped here, so whoever reads the queue has to know the numbers by their position.
    for (const auto& [index, value] : values) numbers.push_back(value);
    queue(controller, general, flag, std::move(numbers));
    return true;
}

void queuePeriodic(BattleControler& controller, Side side, HistoryActor* general, SEID_EFFECT_FLAG flag) {
    // Indexed by the effect's phase code: 1 is the enemy's phase, 2 the own and 3 the friends'.
    // Code 0 holds no side and so equals none, which means that it does not fire.
    static const Table<std::optional<Side>> kPhases{std::nullopt, Side::Enemy, Side::Own, Side::Friend};
    if (!general->effects.hasFlag(flag)) return;
    dropQueued(controller.ai, general, flag);

    const NumberList& values = effectValues(general->effects.flag(flag));
    const int interval = values[kInterval];
    // The zero test must come before the remainder, which would divide by it. Interval 3 passes on
    // rounds 3, 6 and 9.
    if (kPhases[values[kPhaseCode]] != side || interval == 0 || history->GetCurRound() % interval != 0) return;
    controller.scriptHandler.GenerateNewOne();
    // Interval and phase code stay behind: values 3, 2, 7, 8 queue 7 and 8 in the own phase of
    // every third round.
    queue(controller, general, flag, {values.begin() + kFirstParameter, values.end()});
}

}  // namespace

bool action::spreadBrandOnStandingBy(BattleControler& controller, HistoryActor& general) {
    Generals shown;
    // The time is tested first because GenerateRoundScriptList already adds the stacks when it is
    // called.
    if (!spreadsBrandAt(general, TRIGGER_TIME::StandingBy) ||
        !controller.GenerateRoundScriptList(&general, kSpreadBrand, shown))
        return false;
    controller.scriptHandler.GenerateScriptListAction(shown, kShowStateChange);
    return true;
}

// Gives Brand to the others in the area around the holder, and to the holder by how many they are.
// With 2 stacks for others and 5 when alone, three neighbours gain 2 each and the holder 3;
// without neighbours the holder gains 5. Those touched are appended to the list, which may already
// hold them from another holder.
bool BattleControler::GenerateRoundScriptList(HistoryActor* holder, SEID_EFFECT_FLAG flag, Generals& shown) {
    if (!isOnField(holder) || !holder->effects.hasFlag(flag)) return false;
    const NumberList& values = effectValues(holder->effects.flag(kSpreadBrand, kSeidKey));
    if (values.size() < kBrandValueCount) return false;

    const Generals others = history->getActorsWithAttackID(
        values[kBrandArea], engine::Vec2(holder->x, holder->y),
        [holder](HistoryActor* other) { return other != holder && holder->filterFun(other, kAnySide); });
    for (HistoryActor* other : others) other->addBuffSeidStack(ACTOR_BUFF::Brand, values[kStacksForOthers]);
    holder->addBuffSeidStack(ACTOR_BUFF::Brand,
                             others.empty() ? values[kStacksWhenAlone] : static_cast<int>(others.size()));

    shown.insert(shown.end(), others.begin(), others.end());
    shown.push_back(holder);
    return true;
}

void BattleControler::GenerateStartRoundEffect(Side side) {
    Generals shown;
    for (HistoryActor* general : armyOf(side)) {
        if (!isOnField(general)) continue;
        if (spreadsBrandAt(*general, TRIGGER_TIME::PhaseStart)) GenerateRoundScriptList(general, kSpreadBrand, shown);
        GenerateCommonEffect(general, TRIGGER_TIME::PhaseStart, side);
    }
    if (shown.empty()) return;

    // Two holders in reach of each other put the same generals in the list twice. Their stacks
    // have been added both times, but the animation should name a general once.
    Generals onceEach;
    for (HistoryActor* general : shown)
        if (std::ranges::count(onceEach, general) == 0) onceEach.push_back(general);
    scriptHandler.GenerateScriptListAction(onceEach, kShowStateChange);
}

bool BattleControler::GenerateEndRoundEffect(Side side) {
    bool fired = false;
    // The |= still makes the call after an earlier general has fired, where || would skip it.
    for (HistoryActor* general : armyOf(side))
        if (isOnField(general)) fired |= GenerateCommonEffect(general, TRIGGER_TIME::PhaseEnd, side);
    return fired;
}

// The hook for effects that any general may have at a phase's start or end; no effect type uses it.
bool BattleControler::GenerateCommonEffect(HistoryActor*, TRIGGER_TIME, Side) {
    return false;
}

void BattleControler::processSeidEffect(Side side, HistoryActor* general, SEID_EFFECT_FLAG flag, int sideKey) {
    if (!general) return;
    dropQueued(ai, general, flag);
    // The flag stores the side's number plus one, unlike the phase codes of the periodic effects.
    queueFlagIf(*this, general, flag, sideKey, static_cast<int>(side) + 1);
}

void BattleControler::processSeidEffect(HistoryActor* general, SEID_EFFECT_FLAG flag, int mode) {
    if (!general) return;
    dropQueued(ai, general, flag);
    // The old entry is gone by now even for a general off the field; such a general just gets no
    // new one.
    if (isOnField(general) && queueFlagIf(*this, general, flag, kWhenKey, mode))
        ++ai.afterActionEffectCounts[static_cast<int32_t>(flag)];
}

void BattleControler::GenerateRoundEffect(Side side) {
    // Goes through the generals of the whole battle, not just one army, because an effect may name
    // another side's phase than its holder's.
    for (HistoryActor* general : history->battleActors()) {
        if (!isOnField(general)) continue;
        processSeidEffect(side, general, SEID_EFFECT_FLAG::RoundPush, kRoundPushSideKey);
        processSeidEffect(side, general, SEID_EFFECT_FLAG::RoundRandomTargets, kRandomTargetsSideKey);
        queuePeriodic(*this, side, general, SEID_EFFECT_FLAG::RoundBuff);
        queuePeriodic(*this, side, general, SEID_EFFECT_FLAG::CallBack);
    }
}
