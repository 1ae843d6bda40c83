#pragma once

#include <map>
#include <string>

#include "data/Table.h"

struct WorldBossNewData {
    int boss_id = 0, boss_type = 0;
    int name_img = 0, face_img = 0;
    int gk_id = 0;  ///< Counted from 1.
    NumberList hero_skill, hero_seid, map_seid, seid;
    Table<std::string> info;
};

struct TowerData {
    int tower_id = 0;
    std::string stagebg, stagebg2, start_time, end_time;
    int display_model = 0;
    std::string name, info;
    int index = 0;
    NumberList ranking;  ///< Rank lists on offer: 1 highest floor, 3 first clears.
    int sweep = 0;       ///< Floors can be swept.
    NumberList sweep_limit, sweep_money;
    int layer_loop = 0;  ///< Above 0: random effects, and a limit on each general's battles.
    int hero_time = 0;   ///< That limit.
};

/// A floor of a tower.
struct TowerStageData {
    int tower_id = 0, war_id = 0;
    NumberList open;
    std::string gkname, gkinfo;
    int scene = 0;   ///< The script that its battle runs.
    int map_id = 0;  ///< Counted from 1.
    int type = 0, battle_value = 0, warheroes_id = 0;
    int gk_lv = 0;  ///< How the enemies get their level; 4 takes `enemy_lv`.
    int enemy_lv = 0, fight_limit = 0, num_limit = 0;
    NumberList fix_hid, avoid_hid, avoid_nation;
    int avoid_lv = 0;
    NumberList avoid_job_class;
    NumberList seid, atriPlusPercent, atriPlus;  ///< Given to its enemies.
    std::map<int, int> passRewards;              ///< "pass_rewards": gold id to count.
};

struct TowerSeidData {
    int id = 0, war_id = 0, seid = 0, seid_type = 0;
};

struct SweepData {
    int gkid = 0;  ///< As written.
    NumberList variate;
    Table<std::string> info;
    NumberList reward_specialItem, reward_item;
    std::string rewardFlag;
};

/// A sweep costs `sweep_cost` of `specialItem`.
struct SweepCostData {
    int sweep_type = 0, specialItem = 0, sweep_cost = 0;
};

/// The rules of a stage whose rewards come round again.
struct NetWardData {
    int gkid = 0, cycle = 0, difficulty = 0;
    int maxRewardNum = 0, freeRewardNum = 0;
    int costType = 0, costID = 0, costBaseNum = 0, costAddNum = 0, costMaxNum = 0;
    int costSiID = 0, costSiBaseNum = 0, costSiAddNum = 0, costSiMaxNum = 0;  ///< The cost in special items.
    std::string startTime, endTime;
    int time_limit = 0, refreshTime = 0, sweep_on = 0;
};

/// A decisive battle (jue zhan).
struct JuezhanData {
    int juezhan_id = 0;
    std::string juezhan_name, describe;
    int boss_img = 0, gk_id = 0;
};

struct JuezhanMedal {
    int juezhan_id = 0, stage = 0, img = 0, order = 0, score = 0;
};

struct JuezhanReward {
    int juezhan_id = 0, stage = 0;
    std::string name;
    std::map<int, int> rewardItems;  ///< "reward": gold id to count.
};

/// A training mission of the newer training screens.
struct NewMissionData {
    int mission_id = 0, type = 0;
    NumberList value;
    int award = 0, power = 0, count = 0;
    std::string info;
    int Display = 0;
};
