#pragma once

#include <cstdint>

#include "graphics/DPoint.h"

class DMemoryReader;
class DMemoryWriter;
class HistoryActor;

/// The outcome of one action for one general. Other names of a member stand in brackets.
///
/// A change of a level or a state is negative when it lowers or inflicts and positive when it raises or cures. Size 1
/// is the action's main effect, rolled against `stateChance`; size 2 an extra effect, rolled against
/// `extraEffectChance`.
struct ActionSingleGain {
    static constexpr DPoint kNoCell{-1, -1};

    ActionSingleGain() = default;
    explicit ActionSingleGain(HistoryActor* affected) : general(affected) {}
    /// A field that cannot be read keeps its default; an unknown general is null.
    explicit ActionSingleGain(DMemoryReader* reader);
    void saveSingleGain(DMemoryWriter* writer) const;
    bool operator==(const ActionSingleGain&) const = default;

    /// Only restores HP or MP or cures states, to a general who lacks none of what it restores and suffers none of
    /// what it cures.
    bool restoresNothing() const;

    HistoryActor* general = nullptr;  ///< (target)
    int64_t hpChange = 0;             ///< negative is damage
    int32_t mpChange = 0;
    int32_t magicId = 0;      ///< the magic animation played on the general
    int32_t criticalHit = 0;  ///< 1: this hit is a deadly blow (deadlyBlow)
    int32_t sureHit = 0;      ///< no hit roll is made (noCounter)
    int32_t sourceKind = 0;   ///< a `SourceKind` (attackClass)

    // ---- Levels and states
    int32_t attackLevelChange = 0;        ///< 951 (attackChange)
    int32_t intelligenceLevelChange = 0;  ///< 952 (spiritChange)
    int32_t defenceLevelChange = 0;       ///< 953 (defenceChange)
    int32_t burstLevelChange = 0;         ///< 954 (burstChange)
    int32_t fortuneLevelChange = 0;       ///< 955 (luckChange)
    int32_t movementLevelChange = 0;      ///< 956 (moveChange)
    int32_t blindnessChange = 0;          ///< 931 (blind)
    int32_t confusionChange = 0;          ///< 932
    int32_t poisonChange = 0;             ///< 933
    int32_t paralysisChange = 0;          ///< 934
    int32_t spellSealChange = 0;          ///< 935
    int32_t comaChange = 0;               ///< 936
    int32_t healReversalChange = 0;       ///< 937
    int32_t weaknessChange = 0;           ///< (vulnerability)
    int32_t state957Change = 0;           ///< the brand, buff 21 (first buff marker)
    int32_t buff22Change = 0;             ///< healing ban: negative adds a stack, positive clears (flag582Mark)
    int32_t state959Change = 0;           ///< charm, buff 23 (second buff marker)
    int32_t damageImmunityChange = 0;     ///< negative starts the doom countdown, positive stops it (wardChange)
    int32_t itemEffect74 = 0;             ///< raised abilities return to normal (dispelBoosts)
    int32_t itemEffect75 = 0;             ///< every state is cleared (cleanseAll)

    // ---- Chances, in percent
    int32_t hitChance = 0;          ///< the real outcome leaves 100 for a hit, 0 for a miss (hitRate, hit value)
    int32_t evadeByEffect = 0;      ///< the general guards against the hit (guarded)
    int32_t stateChance = 0;        ///< (effectRate)
    int32_t extraEffectChance = 0;  ///< (extraEffectRate)
    int32_t deadlyRatio = 0;        ///< by how much the attacker's fortune passes the deadly-blow threshold
    int32_t doubleRatio = 0;        ///< the same for burst and the double strike

    // ---- Why the action cannot be used here
    int32_t cannotUseHere = 0;   ///< wrong cell or land; on an added outcome: show no magic (notHere, display mark)
    int32_t requiredLevel = 0;   ///< the level an item needs; -1 already at the highest (levelRequirement)
    int32_t weatherBlocked = 0;  ///< (unusable)
    int32_t notOnLeader = 0;     ///< (leaderForbidden)
    int32_t cannotUse = 0;       ///< (forbidden)

    // ---- Equipment
    int32_t armourExp = 0;      ///< (armourExpGain)
    int32_t weaponExpLoss = 0;  ///< negative (targetWeaponLoss)
    int32_t armourExpLoss = 0;  ///< negative (targetCoatLoss)
    bool itemStolen = false;    ///< the attacker takes one of the general's items (itemTaken)

    // ---- Lasting gains, mostly from items
    int32_t powerUp = 0, intelligenceUp = 0, commandUp = 0, agilityUp = 0, moraleUp = 0;  ///< base abilities
    int32_t attackPowerUp = 0;                     ///< extra points of the battle ability (attackBoost)
    int32_t intelligencePowerUp = 0;               ///< (spiritBoost)
    int32_t defencePowerUp = 0;                    ///< (defenceBoost)
    int32_t burstPowerUp = 0;                      ///< (burstBoost)
    int32_t moraleValueUp = 0;                     ///< (moraleBoost)
    int32_t maxHpUp = 0, maxMpUp = 0, moveUp = 0;  ///< (maxHpGain, maxMpGain, moveGain)
    int32_t levelUp = 0;                           ///< at most 127
    int32_t itemKind0 = 0;                         ///< back to the first level, job and image (restoreJob)
    int32_t troopUpgrade = 0;                      ///< promotion (armsUp)
    int32_t effect41Kind = 0;                      ///< 2: the job changes (kind41Mode)
    int32_t effect41Value = 0;                     ///< to this one (kind41Value)
    int32_t imageChange = 0;                       ///< new battle image; 0 none (newImageId)
    int32_t skillLearnt = -1;                      ///< above 0: goes into the first free slot (grantedEffectId)
    int32_t specialLearnt = -1;                    ///< above 0: counted from 1 (markIndex)
    int32_t interimSeid = 0;                       ///< receives the skill's temporary effect (temporarySkill)

    // ---- Turns, sides and the battle
    int32_t actAgain = 0;       ///< 1 or 2: the general acts once more in this round
    bool selfActAgain = false;  ///< with `actAgain` 2: it is the acting general (actAgainExtra)
    int32_t revivesId = 0;      ///< id + 1 of an enemy won over (convertEnemyId)
    int32_t recruitsId = 0;     ///< id + 1 of a friend brought to the own side (convertFriendId)
    int32_t extraRounds = 0;    ///< added to the round limit
    int32_t setsWeather0 = 0, setsWeather2 = 0, setsWeather1 = 0;  ///< (setWeather0, ...)
    int32_t effect126Value = 0;                                    ///< (kind126Value)
    int32_t effect130Flag = 0;                                     ///< (kind130Flag)

    // ---- Moving, calling and placing
    int32_t movesGeneral = 0;      ///< the general walks to `destCell` (walkToCell)
    int32_t placesElement = 0;     ///< the general is put on `destCell` at once (teleportToCell)
    DPoint destCell = kNoCell;     ///< (extraCell)
    int32_t magicAtCell = 0;       ///< `calledGeneral` is brought onto `magicCell` (placeActor)
    int32_t calledGeneral = 0;     ///< (placedActorId)
    DPoint magicCell = kNoCell;    ///< (cellA)
    int32_t magicAtCell2 = 0;      ///< general `magicId2` is brought onto `magicCell2` (placeActorB)
    int32_t magicId2 = 0;          ///< (placedActorIdB)
    DPoint magicCell2 = kNoCell;   ///< (cellB)
    int32_t elementKind = 0;       ///< first value of the map element placed (placeValueA)
    int32_t elementValue = 0;      ///< its second value (placeValueB)
    DPoint elementCell = kNoCell;  ///< (placeX, placeY)
    int32_t summonId = 0;          ///< general summoned onto the target cell; 0 none (reviveActorId)
    int32_t summonValue = 0;       ///< (reviveValue)
    int32_t summonFlag = 0;        ///< (reviveFlag)
    int32_t summonExtra = 0;       ///< (reviveShape)

    // ---- How the hit falls
    bool skipShown = false;    ///< hit along a line, not aimed at: picking it on the map does nothing (lineHit)
    int32_t extraHit = 0;      ///< 1: a piece of a split hit (multiHitPiece)
    int32_t survivalHeal = 0;  ///< HP that a last-stand effect gives back (healBack)
    bool doubleShown = false;  ///< the hit executes the general, and is shown twice (executed)

    // ---- Held here until the action is carried out, so that weighing it changes nothing
    int32_t weaknessPercent = 0;  ///< not 0: the general's new weakness percentage
    int32_t newTimeOfDay = -1;    ///< not -1: the battle's new time of day
};
