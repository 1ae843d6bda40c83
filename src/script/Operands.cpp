/*
 * Turns the numbers in commands into values, variables and generals, reading the shared history.
 * The kinds are resolved in layers: operandValue handles the time of day, slotOrIndexValue the
 * reading through a slot, and indexValue the rest. Pointer slots are written by pointSlotAt and
 * decoded by slotReference.
 */
#include "script/Operands.h"

#include "app/Chess.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "state/History.h"

namespace script {
namespace {

/// A slot holds its variable's number with this bit turned over, so that 0 is left for an empty slot and a save's
/// 32 bits keep the reference.
constexpr int32_t kSlotMark = 1 << 30;

bool isSlot(int slot) {
    return slot >= 0 && slot < History::kPointerSlots;
}

bool slotIsSet(int slot) {
    return isSlot(slot) && history->var_block[slot] != 0;
}

int slotReference(int slot) {
    // Turning the bit over again gives the number back: 1073741831 becomes 7. A slot that refers
    // to variable 0 also gives 0, like an empty one; slotVariable tells the two apart.
    return slotIsSet(slot) ? static_cast<int32_t>(history->var_block[slot]) ^ kSlotMark : 0;
}

}  // namespace

int16_t generalId(int operand) {
    // -2 reads variable 0 and -5 reads variable 3, while -1 passes through unchanged.
    return static_cast<int16_t>(operand > -2 ? operand : history->var(-2 - operand));
}

HistoryActor* general(int operand) {
    return history->actor(generalId(operand));
}

int indexValue(int mode, int number) {
    if (mode == kVariable) return history->var(number);
    return mode == kSlotReference ? slotReference(number) : number;
}

int slotOrIndexValue(int kind, int number) {
    if (kind != kThroughSlot) return indexValue(kind, number);
    const int* variable = slotVariable(number);
    return variable ? *variable : 0;
}

int operandValue(int kind, int number) {
    if (kind == kVariable && number == varNumber(Var::TimeOfDay)) return history->msg_value_a;
    return slotOrIndexValue(kind, number);
}

int* slotVariable(int slot) {
    return slotIsSet(slot) ? &history->var(slotReference(slot)) : nullptr;
}

void pointSlotAt(int slot, int variable) {
    history->var(variable);
    if (isSlot(slot)) history->var_block[slot] = variable ^ kSlotMark;
}

bool compare(int comparison, int64_t value, int64_t with) {
    switch (comparison) {
        case kAtLeast: return value >= with;
        case kBelow: return value < with;
        case kEqual: return value == with;
        case kAtMost: return value <= with;
        case kAbove: return value > with;
        default: return false;
    }
}

bool related(int relation, int first, int second) {
    // The position is the relation code, so related(2, 3, 5) tests 3 <= 5 and holds.
    constexpr Comparison kRelations[] = {kEqual, kAtLeast, kAtMost, kAbove, kBelow};
    return relation >= 0 && relation < std::ssize(kRelations) && compare(kRelations[relation], first, second);
}

BattleScreen* battleScreen() {
    return static_cast<BattleScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Battle));
}

bool replayIsPlaying() {
    return replay.mode == BattleReplay::Mode::Playing;
}

void keepVariable(int number, int value, int kind) {
    if (!replayIsPlaying()) history->saveVarValToFile(number, value, kind);
}

}  // namespace script
