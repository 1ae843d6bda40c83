#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "battle/ai/AiCodes.h"
#include "battle/ai/OutcomeList.h"
#include "graphics/DPoint.h"

struct GoodAttr;
struct SkillAttr;

/// One action of one general: a candidate while it is weighed or shown, or the action that is carried out. Other names
/// of a member stand in brackets.
struct ActionGain {
    ActionGain() = default;
    /// A field that cannot be read keeps its default; an unknown skill or item is null.
    explicit ActionGain(DMemoryReader* reader);
    void saveGain(DMemoryWriter* writer) const;

    /// As a new action, but the outcome list keeps its storage.
    void reset();

    /// Null when the action affects nobody.
    ActionSingleGain* firstGain() { return gains.empty() ? nullptr : &gains[0]; }
    /// The main target: the general of the first outcome, or null.
    HistoryActor* firstTarget() const { return gains.empty() ? nullptr : gains[0].general; }
    bool affects(const HistoryActor* general) const;
    bool isNormalAttack() const { return !skill && !item; }
    /// Carried out, it would cost its MP or its item and change nothing: its every outcome restores nothing, or, for an
    /// item or a strategy that only restores or cures, holds nothing at all.
    bool restoresNothing() const;

    int32_t moveIndex = 0;  ///< the entry of the move list that it is made from, or `kNoMove`
    DPoint actCell;         ///< where the general stands when it acts (move cell)
    DPoint targetCell;
    SkillAttr* skill = nullptr;
    GoodAttr* item = nullptr;
    OutcomeList gains;  ///< one for each hit on a general, the main target first (singleGains)

    DPoint pierceEndCell = ActionSingleGain::kNoCell;  ///< the first cell behind the victims of a piercing line

    int32_t killCount = 0;        ///< outcomes whose damage reaches the general's HP (fallen count)
    int32_t mainDamage = 0;       ///< to the main target, positive
    int32_t totalDamage = 0;      ///< to everybody; healing counts against it (total value)
    int32_t counterPossible = 0;  ///< the main target can strike back (canCounter, counter flag)
    int32_t critical = 0;         ///< a deadly blow (deadlyBlow)
    bool fastCast = false;        ///< the wind-up runs fast, as for chained skills

    // ---- What it does to the acting general
    int32_t mpDrained = 0;   ///< its MP change (actorMpChange)
    int64_t hpDrained = 0;   ///< its HP change (actorHpChange)
    int32_t mpRestored = 0;  ///< MP given by a restoring skill; also the damage sent back (reflectedDamage)
    int32_t mpCost = 0;
    int32_t experience = 0;      ///< (actorExpGain)
    int32_t itemExperience = 0;  ///< for its weapon (weaponExpGain)
    int32_t weaponExpLoss = 0;   ///< negative (actorWeaponLoss)
    int32_t armourExpLoss = 0;   ///< negative (actorCoatLoss)
    int32_t moneyChange = 0;     ///< of the player's army
    int32_t killsCounted = 0;    ///< counted while the commands are made (score value); standing by clears it

    // ---- How the computer rates it
    int32_t landValue = 0;       ///< worth of ending the turn on `actCell` (terrainBonus)
    float score = 0;             ///< worth of the skill's effect (skillEffectValue)
    int32_t lowHpHealCount = 0;  ///< outcomes that heal a general below a tenth of its HP
    int32_t lowHpHitCount = 0;   ///< outcomes that hurt one
    int32_t counterDamage = 0;   ///< of the expected counter attack
    int32_t counterKnown = 0;    ///< `counterDamage` was worked out
    int32_t selfBuff = 0;        ///< a supporting skill on the acting general alone
    uint8_t holdPosition = 0;    ///< do not walk towards the enemy in this turn

    // ---- For the commands that show it
    std::map<int32_t, DPoint> pushedTo;  ///< generals called back first, each to its cell (call-back map)
    std::string noticeText;              ///< name of the special effect behind it, shown first (effectName, shown name)
};
