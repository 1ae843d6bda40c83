#pragma once

#include <cstdint>
#include <string>

/// The world boss being fought, and the damage dealt to it.
class WorldBossBattle {
public:
    /// Counts the damage if the target is one of the bosses.
    void PreProcHurt(int attackerId, int targetId, int64_t damage);
    int GetBOSSID() const;
    int64_t GetTotalHurt() const;
    void SetBOSSID(int bossId);
    /// The ids are joined by "&".
    void setBossIDs(const std::string& ids);
    /// Restores the record from a save. `bossUnits` are general numbers joined by "&".
    void SetInitParser(int bossId, const std::string& bossUnits, int64_t totalHurt);
};
