#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "data/codes/StateCode.h"
#include "state/general/AbilityValues.h"

// What a general gathers in battle, grouped by how long it lasts.

/// The state bytes that `getStateS8` addresses, and their kin. A state is 0 (none) or -1; an ability is 1 raised,
/// 0 normal or -1 lowered.
struct BattleStates {
    std::array<int8_t, 5> abilityState{};  ///< codes 951 to 955, by ability index
    int8_t speedState = 0;                 ///< code 956, movement
    int8_t state931 = 0;                   ///< blind (disarmed)
    int8_t state932 = 0;                   ///< confused (stunned)
    int8_t state933 = 0;                   ///< poisoned
    int8_t state934 = 0;                   ///< paralysed, cannot move
    int8_t state935 = 0;                   ///< spell seal (silenced)
    int8_t state936 = 0;                   ///< coma (frozen)
    int8_t state937 = 0;                   ///< heal reversal
    int8_t buff21State = 0;                ///< code 957, the brand
    int8_t buff22State = 0;                ///< healing ban; it has no code
    int32_t buff23State = 0;               ///< code 959, charm: -1 while on, the controller's effect id once turned
    int8_t extraAbnormalState = 0;         ///< weakness (vulnerability); it has no code
    int32_t weaknessPercent = 0;           ///< extra damage taken while weak; from the attacker's type 375
    int8_t abilityStateTier = 0;           ///< 0 to 3 (plague grade, state level mark): weakens unraised abilities
    int32_t doomCountdown = 0;             ///< 0 to 3, the ward of type 395: no damage from attacks while it runs

    /// Whether one of the seven abnormal states, `StateCode::Blind` to `StateCode::HealReversal`, lies on the general.
    bool has(StateCode::Value state) const {
        switch (state) {
            case StateCode::Blind: return state931 != 0;
            case StateCode::Confusion: return state932 != 0;
            case StateCode::Poison: return state933 != 0;
            case StateCode::Paralysis: return state934 != 0;
            case StateCode::SpellSeal: return state935 != 0;
            case StateCode::Coma: return state936 != 0;
            case StateCode::HealReversal: return state937 != 0;
            default: return false;
        }
    }
};

/// Marks of the action in progress. Every rebuild of the effects clears them.
struct ActionMarks {
    int8_t killedInAction = 0;             ///< the action has defeated a target (killed mark)
    int32_t seid484SkillMatch = 0;         ///< the skill being computed is the one that type 484 names
    int32_t pendingActionFlag = 0;         ///< while set, no further attack round is added (attack-around done)
    int32_t repeatAttackFlag = 0;          ///< decides the kind of an attack and further rounds
    int32_t attackGainValue = 0;           ///< the AI's value per attack (multi-hit parameter, current extra hit)
    int32_t controlledFlag = 0;            ///< read when the opposing side is looked up
    int8_t gainTextMark = 0;               ///< set on an affected general for the drawing of gain texts
    int16_t gainTextX = 0, gainTextY = 0;  ///< where the damage share of type 444 is shown
    int32_t gainTextValue = 0;             ///< the amount shown there
    int8_t forceKill = 0;                  ///< the next lethal change is not survived (lethal mark, forced leave)
    int8_t forceKillKeep = 0;              ///< the round's state change leaves `forceKill` set
};

/// The general's progress through its turn and round.
struct TurnMarks {
    int8_t actionFinished = 0;        ///< has acted in this round (acted, hasActed)
    int8_t choosingAction = 0;        ///< its action menu is open (action mark)
    int8_t actionChosen = 0;          ///< an action was chosen in this phase (standing by)
    int8_t moved = 0;                 ///< has moved in this phase
    int8_t besiegeMark = 0;           ///< its attack is a besiege attack (computer-control mark)
    int32_t moveStage = 0;            ///< move after action: 1 earned, 2 only that is left (moveAgainStage, turn loss)
    int32_t movedDistance = 0;        ///< movement spent this turn, for type 521
    int32_t seid270ActionUsed = 0;    ///< the free act-again of type 270 is used
    int32_t seid382ActionsLeft = -1;  ///< actions left from type 382; -1 until counted
    int32_t killsThisAction = 0;      ///< generals killed by the current action
    int32_t moveGrantsAction = 0;     ///< was moved by a script state and acts again (teleported mark)
    int32_t skillGrantsAction = 0;    ///< used a skill of effect code 21 and acts again (act-again mark)
    int32_t afterActionSkillsQueued = 0;
    int32_t turnLoss = 0;        ///< only kept in saves
    int32_t actedThisRound = 0;  ///< 1 once its action has been carried out
    int32_t hitsThisRound = 0;   ///< times damaged in this round
};

/// Counters of limited effects and other values that last for one battle; `recoverState` clears them all.
struct BattleCounters {
    using CountMap = std::map<int32_t, int32_t>;

    int32_t deathShown = 0;                 ///< has left the field and its leaving has been shown (dead flag)
    int32_t battleKills = 0;                ///< generals defeated in this battle
    int32_t itemsStolen = 0;                ///< how many of its `stealItems` have been taken
    int32_t lastStandUsed = 0;              ///< types 376 and 509
    int32_t emergencyHealCount = 0;         ///< type 531
    int32_t resistCount = 0;                ///< type 494, in the battle
    int32_t resistCountInRound = 0;         ///< type 494, in this round
    int32_t countedAttacks = 0;             ///< type 383: hits taken from the side in phase
    int32_t jointStrikeUses = 0;            ///< type 114
    int32_t guardAreaCount = 0;             ///< type 517
    int32_t protectCount = 0;               ///< type 495, against "allcount"
    int32_t protectCountInRound = 0;        ///< against "roundcount"
    CountMap protectCountByGeneral;         ///< against "allcountsingle", by protected general
    CountMap protectCountByGeneralInRound;  ///< against "roundcountsingle"
    CountMap killStackCounts;               ///< type 566, by effect id
    std::map<int32_t, std::array<int32_t, 2>> continuousAttacks;  ///< type 482: by target, attacks and skills
};

/// What the battle has added to and taken from the five abilities.
struct AbilityAdjustments {
    AbilityValues abilityCutFlat;                  ///< transfer set 1, type 441
    AbilityValues abilityCutPercent;               ///< transfer set 2, type 442
    AbilityValues abilityGainPercent;              ///< the kill set, types 448 and 566
    std::array<int32_t, 6> killStacks{};           ///< its counters by ability index; the last one for all five (959)
    AbilityValues roundGrowthPercent;              ///< type 471
    AbilityValues roundGrowthFlat;                 ///< type 472
    AbilityValues revengePercent;                  ///< revenge set 1, type 466
    AbilityValues revengeFlat;                     ///< revenge set 2, type 467
    int32_t revengeTimes1 = 0, revengeTimes2 = 0;  ///< revenge bonuses received
    AbilityValues onceAdd;      ///< onceAddPower...: percent taken off the opponent in this action; type 479
    int8_t onceAddApplied = 0;  ///< engaged: `onceAdd` has been filled for this action
    AbilityValues battleAdd;    ///< battleAddPower...: subtracted from the ability (what thieves have stolen)
};

/// The rectangle of cells, ends included, that a general may not leave.
struct MoveLimit {
    int16_t round = 0;  ///< the scene number + 1 it holds for (moveLimitRound, moveLimitScene); 0 for none
    int16_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};
