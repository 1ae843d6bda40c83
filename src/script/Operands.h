#pragma once

#include <cstdint>

class BattleScreen;
class HistoryActor;

/// What the numbers in a command stand for.
namespace script {

/// In place of a general's id, in the tests.
enum Group : int { kAnyUnit = 1024, kOwnOrFriend = 1025, kEnemyUnit = 1026, kSelectedUnit = 1027 };

/// Which units an area command takes.
enum class SideGroup : int16_t { Own, Friend, Enemy, Assist, OwnAndFriend, EnemyAndAssist, All };

/// How a stored number n becomes a value.
enum OperandKind : int {
    kImmediate = 0,
    kThroughSlot = 1,    ///< the variable that pointer slot n refers to
    kSlotReference = 2,  ///< the number of that variable; 0 for an empty slot or none
    kSlotPlace = 3,      ///< a slot's place is its number
    kVariable = 4,
    kVariablePlace = 5,  ///< and so is a variable's
};

/// A value of -2 or less stands for the id in integer variable -2 - value.
int16_t generalId(int operand);
/// Null outside the table of generals.
HistoryActor* general(int operand);

/// An index or a coordinate: kThroughSlot is the number itself.
int indexValue(int mode, int number);
/// The same, but kThroughSlot reads through the slot.
int slotOrIndexValue(int kind, int number);
/// An operand of arithmetic: that, and variable Var::TimeOfDay is the battle's time of day.
int operandValue(int kind, int number);
/// Null for an empty slot, or none.
int* slotVariable(int slot);
void pointSlotAt(int slot, int variable);

/// The comparison codes of the tests on counts and amounts.
enum Comparison : int { kAtLeast, kBelow, kEqual, kAtMost, kAbove };
/// False for an unknown code.
bool compare(int comparison, int64_t value, int64_t with);
/// The tests on variables number their comparisons in an order of their own: false for an unknown code.
bool related(int relation, int first, int second);

/// The operation codes of the commands that change an amount.
enum Change : int { kSet, kAdd, kSubtract };

/// While Var::HistoricalNoteMode holds this, scene and picture numbers are those of a second set.
constexpr int kSecondSceneSet = 123, kSecondSceneSetOffset = 100;

/// Null outside a battle.
BattleScreen* battleScreen();
bool replayIsPlaying();
/// Sends a server-kept variable to the service, unless it was a replay that wrote it.
void keepVariable(int number, int value, int kind);

}  // namespace script
