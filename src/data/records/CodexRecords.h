#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/Table.h"

/// A category of the codex.
struct Illustrate {
    int id = 0, type = 0;
    std::string name, bg;
    std::map<int, std::string> class1list, class2list;  ///< Names of its classes on two levels.
};

/// Items recommended for a general.
struct IllustratePropose {
    int id = 0;
    std::string info;
    NumberList goodID;
};

/// A codex entry: a general, a piece of equipment or an item.
struct IllustrateItem {
    int id = 0, hid = 0, good_id = 0, gold_id = 0, judge_mode = 0;
    std::string name;
    int class1 = 0, class2 = 0;
    Table<IllustratePropose> propose;
    int rate = 0;  ///< Its score.
    int get = 0;
    std::string info;
};

/// What a codex score of `rate` earns.
struct IllustrateRewardData {
    int rate = 0;
    int qdatk = 0, qddef = 0, qdints = 0, qdburst = 0, qdfortune = 0;
    NumberList skill, seid, gold_id;
};

struct IllustrateReward {
    int id = 0, type = 0;
    std::string name;
    KeyedTable<IllustrateRewardData> rewards;  ///< By `rate`.
};

/// An entry of the older codex (tu jian).
struct TuJian {
    int id = 0;
    int good_id = 0;  ///< As written.
    std::string name, info;
};

struct AvatarData {
    int id = 0, imgid = 0;
    std::string name, info;
};

using AvatarFrameData = AvatarData;

struct GamecenterAchievement {
    uint16_t achievement_type = 0;  ///< Counted from 0.
    std::string achievement_id;     ///< On the platform's service.
    uint16_t local_id = 0;          ///< The game's own achievement, counted from 0.
    std::string local_name;
};
