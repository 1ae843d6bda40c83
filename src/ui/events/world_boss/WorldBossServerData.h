#pragma once

#include <cstdint>
#include <map>
#include <string>

/// The current world boss as the info service describes it.
struct WorldBossServerData {
    int bossID = 0;
    int bossType = 0;       ///< as the service sends it; the screens take the table's
    int64_t startTime = 0;  ///< milliseconds
    int64_t endTime = 0;    ///< milliseconds
    int64_t countdown = 0;  ///< milliseconds; a challenge needs it above 0
    bool isKill = false;
    int lbID = 0;
    int64_t bossHP = 0;                 ///< the full HP
    int64_t bossRemainHP = 0;           ///< what all the players have left of it
    int difficulty = 0;                 ///< the player's
    int userWarCount = 0;               ///< challenges left
    std::string enterHid;               ///< the boss's units in the battle, counted from 1, joined by "&"
    int64_t weekReward = 0;             ///< the player's progress of the week
    std::map<int, int> bossKillReward;  ///< goods id to count
};
