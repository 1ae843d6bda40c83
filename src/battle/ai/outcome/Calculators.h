#pragma once

#include <vector>

#include "battle/ai/ActionGain.h"

// What one attack, skill or item is expected to do to one general. `gain` is the action under construction; the caller
// adds the result to it. The computer calls these thousands of times for each decision.

/// `show` puts the prediction on the defender's unit view.
ActionSingleGain CalcAttackSingleGain(HistoryActor* attacker, HistoryActor* defender, ActionGain* gain, bool show);
ActionSingleGain CalcSkillSingleGain(HistoryActor* caster, HistoryActor* target, SkillAttr* skill, ActionGain* gain);
ActionSingleGain CalcGoodSingleGain(HistoryActor* user, HistoryActor* target, GoodAttr* item, ActionGain* gain);

/// Damage in percent from the front, the side or behind.
int SideAttackStrongNum(HistoryActor* attacker, HistoryActor* defender);
/// The facing with which `from` looks towards `to`.
int getBattleActorTurn(HistoryActor* from, HistoryActor* to);
/// The bonus in percent for having hit the same general before.
int singleContinuousAttack(HistoryActor* attacker, HistoryActor* defender, ActionSingleGain* outcome);

/// The job types of a class, the main one first.
std::vector<int> getExJobType(int classId);
/// Damage in percent of one class against another, with the job types of both.
int GetJobPKHartnum(int attackerClassId, int defenderClassId);
/// The same with the defender's job types only. With `rawKey` the attacker is a skill type.
int GetJobPKHartnum(int attacker, int defenderClassId, bool rawKey);
bool isInNewJobType(int jobType);

/// The row of a random skill that lowers, or raises; -1 when none turns up, which the setters ignore.
int getRandomDebuffMagicid();
int getRandomBuffMagicid();
void setDebuffResult(HistoryActor* target, ActionSingleGain* outcome, int base, int skillRow);
void setBuffResult(HistoryActor* target, ActionSingleGain* outcome, int base, int skillRow);
