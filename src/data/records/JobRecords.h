#pragma once

#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/records/Ids.h"

/// A job (occupation): one rank of a job class.
struct OccupationAttr {
    uint16_t jobid = 0;  ///< Its own row.
    uint16_t level = 0;
    uint16_t atkid = 0;  ///< Attack range row.
    NumberList spid;     ///< Special abilities.
    NumberList seid;     ///< Special effects.
    uint16_t move = 0;
    uint16_t music = 0;
    uint16_t spe = 0;                                             ///< Speed.
    uint16_t atk = 0, def = 0, ints = 0, burst = 0, fortune = 0;  ///< Growth.
    uint16_t hp_up = 0, mp_up = 0;
    std::string name, info;
    uint16_t changejob_imgid = 0;                     ///< Image after a class change.
    uint16_t shiye = 0;                               ///< Range row of its field of view.
    int soundPre = -1, soundAtk = -1, soundMov = -1;  ///< Before an attack, attacking, moving; -1 for none.
    bool canTerrian = false;                          ///< Uses the two terrain sounds.
    int soundAtkTer = 0, soundPreTer = 0;
};

/// A job class: the `cval` jobs from row `jobid` on.
struct OccupationType {
    uint16_t cid = 0;  ///< Its own row.
    uint16_t cval = 0;
    uint16_t jobid = 0;
    std::string name;
    uint16_t atk_music = 0;
    uint16_t job_wuxing = 0;  ///< Its element (wu xing).
    NumberList jobTypes;      ///< "job_type", then "ex_job_type".
    uint16_t atk_delay = 0;
    uint16_t Transfer = 0;
    uint16_t skill = 0;
    uint16_t wuqitushi = 0;  ///< Weapon picture.
};

/// A class-change rule.
struct JobChange {
    uint16_t changeid = 0;  ///< Its own row.
    uint16_t jobid = 0;     ///< Row of the job after the change.
    std::string name;
    NumberList frontid;  ///< The classes it leads from, counted from 1; a first 0 for any.
    uint16_t level = 0;
    uint16_t grade = 0;
    uint16_t atk = 0, def = 0, ints = 0, burst = 0, fortune = 0;  ///< Required abilities.
    uint16_t good_id = 0;                                         ///< Required item row; `kNoRow` for none.
    uint16_t consume = 0;
    std::string info;

    // Worked out by the class-change screens for the general they show.
    bool generalMatches = true;
    bool abilitiesMet = true;
    bool itemHeld = true;

    bool isOffered() const { return generalMatches && abilitiesMet && itemHeld; }
};

/// Class `cid` deals `hart` percent damage to class `cidpk`.
struct JobPK {
    uint16_t cid = 0, cidpk = 0, hart = 0;
};

struct JobSkill {
    NumberList skid;  ///< Counted from 1.
    int jobid = 0;    ///< Job row.
};

/// A general's own images for the class changes.
struct JobImage {
    static constexpr int kSlots = 250;

    int hid = 0;               ///< General row.
    Table<NumberList> images;  ///< By class-change row.
};
