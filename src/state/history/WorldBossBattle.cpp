/*
 * Records which boss is being fought and sums the damage done to the units on the boss list, which
 * a new list or a restored record replaces.
 */
#include "state/history/WorldBossBattle.h"

#include <algorithm>
#include <cstdlib>

#include "core/QvUtils.h"

void WorldBossBattle::SetBOSSID(int bossId) {
    bossId_.set(bossId);
}

int WorldBossBattle::GetBOSSID() const {
    return bossId_.get();
}

void WorldBossBattle::SetTotalHurt(int64_t total, int64_t add) {
    totalHurt_.setOrAdd(total, add);
}

int64_t WorldBossBattle::GetTotalHurt() const {
    return totalHurt_.get();
}

void WorldBossBattle::PreProcHurt(int, int targetId, int64_t damage) {
    // Targets count from 0 and the list from 1, so target 4 matches id 5; the -1 makes
    // SetTotalHurt add.
    if (std::find(bossIds_.begin(), bossIds_.end(), targetId + 1) != bossIds_.end()) SetTotalHurt(-1, damage);
}

void WorldBossBattle::setBossIDs(const std::string& ids) {
    bossIds_.clear();
    SetTotalHurt(0, 0);
    fillBossUnits(ids);
}

void WorldBossBattle::SetInitParser(int bossId, const std::string& bossUnits, int64_t totalHurt) {
    SetBOSSID(bossId);
    // fillBossUnits only appends, so the old list has to go first.
    bossIds_.clear();
    SetTotalHurt(totalHurt, 0);
    fillBossUnits(bossUnits);
}

// "3&&5" is 3, 0, 5: an empty piece is a unit 0, which matches nobody.
void WorldBossBattle::fillBossUnits(const std::string& ids) {
    for (const std::string& piece : qv_utils::split(ids, '&')) bossIds_.push_back(std::atoi(piece.c_str()));
}
