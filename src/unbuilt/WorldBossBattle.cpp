/*
 * Keeps no battle state: ids and damage handed in are dropped, and each operation logs its first
 * call only.
 */
#include "ui/events/world_boss/WorldBossBattle.h"

#include "unbuilt/Unbuilt.h"

int WorldBossBattle::GetBOSSID() const {
    unbuilt::note("WorldBossBattle::GetBOSSID");
    return 0;
}

// Zero whatever went through PreProcHurt or SetInitParser before.
int64_t WorldBossBattle::GetTotalHurt() const {
    unbuilt::note("WorldBossBattle::GetTotalHurt");
    return 0;
}

void WorldBossBattle::SetInitParser(int, const std::string&, int64_t) {
    unbuilt::note("WorldBossBattle::SetInitParser");
}

void WorldBossBattle::PreProcHurt(int, int, int64_t) {
    unbuilt::note("WorldBossBattle::PreProcHurt");
}

// GetBOSSID still answers 0 afterwards.
void WorldBossBattle::SetBOSSID(int) {
    unbuilt::note("WorldBossBattle::SetBOSSID");
}

void WorldBossBattle::setBossIDs(const std::string&) {
    unbuilt::note("WorldBossBattle::setBossIDs");
}
