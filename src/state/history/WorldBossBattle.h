#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/MaskedNumber.h"

/// The world boss being fought, and the damage dealt to it. Both numbers are kept masked, as money is.
class WorldBossBattle {
public:
    /// Counts the damage if the target is one of the bosses. Unit numbers count from 0 here.
    void PreProcHurt(int attackerId, int targetId, int64_t damage);
    int GetBOSSID() const;
    int64_t GetTotalHurt() const;
    void SetBOSSID(int bossId);
    /// A total of 0 or more is stored; a negative one adds `add` to the current total.
    void SetTotalHurt(int64_t total, int64_t add);
    /// The ids are joined by "&" and count from 1. Starts the damage total again at 0.
    void setBossIDs(const std::string& ids);
    /// Restores the record from a save. `bossUnits` are general numbers joined by "&"; a negative total keeps the
    /// current one.
    void SetInitParser(int bossId, const std::string& bossUnits, int64_t totalHurt);

    const std::vector<int>& bossUnits() const { return bossIds_; }

private:
    void fillBossUnits(const std::string& ids);

    std::vector<int> bossIds_;
    MaskedNumber<int32_t> bossId_;
    MaskedNumber<int64_t> totalHurt_;
};
