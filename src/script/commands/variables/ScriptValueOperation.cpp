/*
 * Runs the script commands that do arithmetic on an integer variable or a pointer slot, then
 * starts the game actions tied to certain variables. Both commands copy their parameters into one
 * Operation and call run(), which changes the target first and calls setOffActions() second. That
 * order matters, because several actions test the value just stored in the shared history. Three
 * variables are caught earlier, in changeVariable(): assigning to them acts at once in place of
 * storing the number.
 */
#include "script/commands/variables/ScriptValueOperation.h"

#include <algorithm>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "platform/engine/input/EventDispatcher.h"
#include "screens/classic/shop/MeritoriousControl.h"
#include "script/Operands.h"
#include "script/commands/variables/VariableCommands.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/shop/ShoppingMall.h"

namespace {

enum TargetKind { kThroughPointer, kPointer, kIntegerVariable };
enum Arithmetic { kAdd, kSubtract, kAssign, kMultiply, kDivide, kRemainder };

// Inclusive: 900 still opens the merit screen, 901 does not.
constexpr int kLastMeritScheme = 900;

/// False for an unknown operation.
bool calculate(int op, int& variable, int operand) {
    // The operand arrives by value, so a variable may be its own operand: 4 plus itself gives 8.
    // An unknown operation leaves the variable alone, and the false result stops changeVariable()
    // from passing it to keepVariable().
    switch (op) {
        case kAdd: variable += operand; break;
        case kSubtract: variable -= operand; break;
        case kAssign: variable = operand; break;
        case kMultiply: variable *= operand; break;
        case kDivide: variable = divideOrZero(variable, operand); break;
        case kRemainder: variable = remainderOrSelf(variable, operand); break;
        default: return false;
    }
    return true;
}

// Values other than 0 and 1 leave the weather as it stands.
void setEclipse(int value) {
    if (value == 1) history->air = Weather::Eclipse;
    if (value != 0) return;
    history->air = Weather::Clear;
    history->GetWeatherSuitEffect();
}

void resetNamedGeneral() {
    // The variable counts generals from 1 and actorId from 0, so a 5 picks the actor with id 4.
    for (HistoryActor* actor : history->battleActors())
        if (actor->actorId + 1 == history->var(Var::ResetGeneral)) actor->resetabilityfromdichero();
}

/// Zeroes as many variables, from 0 upwards, as the store holds; the store grows on the way.
void resetVariables() {
    history->bool_variables.clear();
    // The size is asked for again on each pass, so variables that var() adds meanwhile are covered
    // too.
    for (int number = 0; number < std::ssize(history->variables); ++number) {
        const auto variable = static_cast<Var>(number);
        const bool survives = variable == Var::EnemyAbilityPercent || variable == Var::KeptThroughReset ||
                              variable == Var::ComputerAbilityPercent || isServerKeptVar(number);
        if (!survives) history->var(number) = 0;
    }
}

void resetRoster() {
    History& state = *history;
    state.m_ownXianRenGoods.clear();
    for (ActorList* list : {&state.rede_actors, &state.battle_own, &state.battle_friend, &state.battle_enemy})
        list->clear();
    std::ranges::fill(state.force_must, 0);
    std::ranges::fill(state.force_forbid, 0);
    state.base_level = 0;
    for (auto& effects : state.good_acquisition_seid) effects.fill(0);
    // An actor's id is its place in the list, so the actor at place 12 starts again as number 12.
    for (int id = 0; id < std::ssize(state.actors); ++id) state.actors[id].init(id);
    state.SetMoney(0);
    state.gauge = 0;
    state.army.clear();
    state.goods.clear();
    state.clearConsumeGoods();
}

void openGoldMall() {
    ShoppingMall::getInstance()->loadCommonMall();
    KQDa::onEvent("Goldmall-in", {{"p0", "R-script"},
                                  {"p1", std::to_string(history->game_scene)},
                                  {"p2", std::to_string(history->var(Var::GoldMall))}});
}

void reachStage(int stage) {
    const auto known = std::ranges::find(history->ptrGkState, stage, &GkState::gkid);
    if (known == history->ptrGkState.end()) {
        history->ptrGkState.push_back({stage, GkState::kReached});
        // A stage new to the list can raise this mark but not lower it: with 3 stored, stage 5
        // makes it 5 and stage 2 leaves it at 3.
        int16_t& furthest = history->big_map_pos[0];
        if (furthest < stage) furthest = static_cast<int16_t>(stage);
    } else if (known->openState == GkState::kNotReached) {
        known->openState = GkState::kReached;
    }
}

void resetTalkActor(int number) {
    constexpr int kNobody = -2;
    // The number counts from 1, so 1 clears entry 0. Out of range, nothing happens and the
    // variable keeps its value.
    if (modConst->IS_USING_NEW_TALK != 1 || !qvData->talkActors.inRange(number - 1)) return;
    qvData->talkActors.set(number - 1, {});
    history->var(Var::ResetTalkActor) = kNobody;
}

/// Both commands: the plain one has no index modes.
struct Operation : params::ValueOperationNew {
    void run() const {
        // Without POINTER_AI a pointer target is left unchanged, yet the actions are still
        // checked.
        if (targetKind == kIntegerVariable)
            changeVariable();
        else if (modConst->POINTER_AI)
            changePointer();
        setOffActions();
    }

    // Read anew each time, as the operation may change the variables that they come from.
    int number() const { return script::indexValue(targetMode, target); }
    int value() const { return script::operandValue(operandKind, script::indexValue(operandMode, operand)); }

    bool targets(Var variable) const { return number() == varNumber(variable); }
    bool setsVariable(Var variable) const { return targetKind == kIntegerVariable && targets(variable); }
    bool assigns(Var variable) const { return op == kAssign && setsVariable(variable); }
    bool assignsNumber(Var variable) const { return operandKind == script::kImmediate && assigns(variable); }
    bool switchesOn(Var variable) const {
        // Assigning 1 fires the switch; a 2 is stored like any number but sets nothing off.
        return history->var(variable) != 0 && assignsNumber(variable) && operand == 1;
    }

    void changeVariable() const {
        // These early returns need a plain assignment; adding to the same variables is ordinary
        // arithmetic further down.
        if (assigns(Var::Eclipse)) return setEclipse(value());
        if (assigns(Var::ResetGeneral)) return resetNamedGeneral();
        if (assigns(Var::WorldBossHp)) {
            if (value() == 1) engine::EventDispatcher::getInstance()->dispatchCustomEvent("EVENT_GET_VAR_6000");
            return;
        }
        if (calculate(op, history->var(number()), value()))
            script::keepVariable(number(), history->var(number()), kKeptInteger);
    }

    /// A pointer can only be aimed: arithmetic on it changes nothing.
    void changePointer() const {
        // The operand is passed on as written, without value(), so operandKind plays no part in
        // aiming.
        if (targetKind == kPointer && op == kAssign) script::pointSlotAt(number(), operand);
        if (targetKind != kThroughPointer) return;
        // A slot that yields no variable gives null and is passed over.
        if (int* variable = script::slotVariable(number())) calculate(op, *variable, value());
    }

    void setOffActions() const {
        // Assigning 0 opens the mall too, unlike the reset switches below, which need a 1.
        if (assignsNumber(Var::GoldMall)) openGoldMall();
        if (history->var(Var::MeritSystem) != 0 && assignsNumber(Var::MeritExchange) &&
            history->var(Var::MeritExchange) <= kLastMeritScheme)
            MeritoriousControl::getControl()->ADDMeritoriousScreen(history->var(Var::MeritExchange));
        if (switchesOn(Var::ResetVariables)) resetVariables();
        if (switchesOn(Var::ResetRoster)) resetRoster();
        // Not tied to assignment: an addition that leaves the variable nonzero uploads as well.
        if (history->var(Var::ReportAchievement) != 0 && targets(Var::ReportAchievement) && !script::replayIsPlaying())
            AchievementsManager::getInstance()->uploadAchievement(history->var(Var::ReportAchievement));
        if (setsVariable(Var::ReachStage) && operand > 0) reachStage(operand);
        if (setsVariable(Var::ResetTalkActor)) resetTalkActor(operand);
    }
};

}  // namespace

int ScriptValueOperation::HandleScript() {
    // The index modes are not named here, so they keep the defaults of ValueOperationNew. The
    // named members must stay in their order of declaration.
    Operation{{.targetKind = targetKind, .target = target, .op = op, .operandKind = operandKind, .operand = operand}}
        .run();
    return kDone;
}

bool ScriptValueOperation::assignsVariable() const {
    return targetKind == kIntegerVariable && op == kAssign;
}

std::optional<int> ScriptValueOperation::changedVariable() const {
    // The plain command has no index mode, so its target is already the variable's number,
    // whatever the operation.
    return targetKind == kIntegerVariable ? std::optional(target) : std::nullopt;
}

bool ScriptValueOperation::changesNothing() const {
    // An operand taken from a variable does not count even if that holds 0 now, as it may differ
    // when the command runs.
    return (op == kAdd || op == kSubtract) && operandKind == script::kImmediate && operand == 0;
}

int ScriptValueOperation::getNum2() const {
    return script::operandValue(operandKind, operand);
}

int ScriptValueOperationNew::HandleScript() {
    // Copies the parameter part of this command, index modes included.
    Operation{*this}.run();
    return kDone;
}
