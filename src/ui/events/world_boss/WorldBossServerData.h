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

/// One threshold of the boss's reward file: what a player's damage of the week earns once it reaches `hpUp`.
struct WorldBossRewardData {
    int id = 0;
    int difficulty = 0;
    int64_t bossHp = 0;
    int64_t hpUp = 0;
    std::map<int, int> rewards;  ///< goods id to count; the first reward is the lowest goods id
};
