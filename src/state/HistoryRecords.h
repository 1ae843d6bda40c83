#pragma once

#include <cstdint>
#include <string>

#include "data/records/GeneralRecords.h"

// The small records that the game state keeps in lists.

/// How often a general has used a skill.
struct ActorSkillUsedList {
    int32_t actorId = -1;
    int32_t skillId = -1;
    int32_t usedCount = 0;
    bool operator==(const ActorSkillUsedList&) const = default;
};

/// An amount of an ability that a stealing effect took from another general.
struct ActorIDValueMap {
    int32_t actorId = 0;  ///< the victim
    int32_t value = 0;    ///< the amount
    int32_t seidId = 0;   ///< the stealing effect
    int32_t param = 0;    ///< rounds held
    bool operator==(const ActorIDValueMap&) const = default;
};

/// Progress of one stage (guan ka).
struct GkState {
    static constexpr int32_t kNotReached = 0, kReached = 1, kCleared = 2;
    int32_t gkid = 0;
    int32_t openState = kNotReached;
    bool operator==(const GkState&) const = default;
};

/// A cell that stays revealed in the fog.
struct FogElem {
    int16_t x = 0;
    int16_t y = 0;
    int16_t state = 0;  ///< its kind; 0 shows the cell
    bool operator==(const FogElem&) const = default;
};

/// A skin item that was exchanged, and what it gave.
struct SkinChangeGood {
    int16_t skingood = 0;
    int16_t givegood = 0;
    bool operator==(const SkinChangeGood&) const = default;
};

/// The skin that a general wears.
struct ActorChangeSkinInfo {
    int16_t actor_id = 0;
    int16_t skindata_first = 0;  ///< unit picture number
    int16_t skindata_last = 0;   ///< its form
    int16_t itemid = 0;
    bool operator==(const ActorChangeSkinInfo&) const = default;
};

/// A historical note that a script has unlocked.
struct HistoricalInfo {
    int32_t infoId = 0;  ///< 1 to 4: the list of the history screen that shows it
    std::string text;
    bool operator==(const HistoricalInfo&) const = default;
};

/// Two generals whom the battle's script sets against each other.
struct DuelPair {
    int16_t first = 0;
    int16_t second = 0;
};
