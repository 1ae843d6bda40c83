#pragma once

#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/records/SkillAttr.h"

/// A special effect.
struct Seid {
    int16_t seid = 0;
    int16_t imgid = 0;
    std::string sename;
    int16_t type = 0;         ///< What it does: `Effect`.
    NumberList special_effe;  ///< Its values; 0 past the end.
    std::string Info;
    int16_t display = 1;
};

/// A skill's animation.
struct SkillActAttr {
    int skillactid = 0;  ///< Its own row.
    int imageid = 0;     ///< Image strip row.
    int soundid = 0;
    int delay1 = 0, delay2 = 0;
    int framedx = 0, framedy = 0;
    int trans = 0;     ///< Drawing mode.
    int maxindex = 0;  ///< Number of frames.
    int speed = 1;
    NumberList imgindex;
    int soundPre = -1;  ///< -1 for none.
};

/// One frame animation of a high skill.
struct FrameAbility {
    std::string frame_prename;  ///< Prefix of the frame images' names.
    int frame_merge = 0;
    int frame_index_start = 0, frame_index_end = 0;
    int frame_fps = 0;
    int sound_id = 0;
};

/// A high skill that appears on the spot.
struct StraightSkillAbility {
    int ability_id = 0, area_type = 0;
    FrameAbility effectFrame;
};

/// A high skill that flies to its target first.
struct ShootSkillAbility {
    enum class FrameType { Move = 1, Effect = 2 };

    int ability_id = 0, area_type = 0, move_type = 0;
    float move_speed = 0, scale_start = 0, scale_end = 0;  ///< The file holds thousandths.
    int rotate = 0, rotate_angle = 0;
    FrameAbility moveFrame, effectFrame;
};

/// A range pattern: cells relative to whoever acts.
struct HitType {
    struct Offset {
        int x = 0, y = 0;
    };

    Table<Offset> points;
    int count = 0;  ///< Number of points, or a negative code for a range that the battle works out itself.
};

/// A kind of terrain.
struct LandformAttr {
    uint16_t mapid = 0;  ///< Its own row.
    std::string name;
    NumberList effect;  ///< The rows of `skillLandInfo` in which it counts.
    uint16_t music = 0;
    uint16_t type = 0;  ///< Matched by terrain-bound special effects.
    NumberList seid;
};

struct WeatherAttr {
    uint16_t weatherid = 0;  ///< Its own row.
    std::string name;
    uint16_t imgid = 0;  ///< Icon row.
    NumberList seid;
};

/// A time of day. Unlike the weather's, its ids are kept as written.
struct TimeElemAttr {
    static constexpr int kNight = 2;  ///< The types below it are daylight.

    uint16_t timeid = 0;
    std::string name;
    uint16_t imgid = 0;
    uint16_t type = 0;
    NumberList seid;
};

/// A formation.
struct ArraySysAttr {
    uint16_t arrayid = 0;  ///< Its own row.
    std::string name;
    uint16_t imgid = 0;  ///< Icon row.
    NumberList seid;
};

struct BuffInfo {
    int id = 0, round = 0, probability = 0;
    std::string name;
    int max_num = 0;
    int seid = 0;
};
