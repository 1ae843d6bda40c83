#pragma once

#include "battle/ai/BattleAI.h"

class BattleActor;

// Who is hit by an action, and in what order. The builders refill an action in place and leave the game as it was.
namespace candidates {

void buildAttack(ActionGain& gain, HistoryActor* attacker, DPoint from, DPoint at, bool show);
/// A cast by `ai.actor`.
void buildCast(ActionGain& gain, const BattleAI& ai, SkillAttr* skill, DPoint from, DPoint at);

/// Adds the outcome of the gain's skill for one general, or a blocked one on the wrong land, and counts it.
ActionSingleGain& addSkillHit(ActionGain& gain, const BattleAI& ai, HistoryActor* target);

/// The target is in a state to answer the attacker, wherever that stands.
bool mayCounter(const HistoryActor* attacker, const HistoryActor* target);
/// Sets `counterPossible` by the target's reach, if it is in a state to answer.
void markCounter(ActionGain& gain, const HistoryActor* attacker, HistoryActor* target);

/// Appends an outcome and takes its HP change into the total.
ActionSingleGain& tally(ActionGain& gain, const ActionSingleGain& outcome);
void countKill(ActionGain& gain, const ActionSingleGain& outcome);

/// Corrects the HP change on the general's unit view, and gives the view if there is one.
BattleActor* showHpChange(const ActionSingleGain& outcome);

/// A `type` of skill that reaches a whole side even when it is aimed at friends.
constexpr int kWholeSideSkillType = 25;

}  // namespace candidates
