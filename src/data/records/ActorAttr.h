#pragma once

#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/records/Ids.h"

/// A general as the tables describe him; `HistoryActor` is the general in play.
struct ActorAttr {
    static constexpr int kMaxNameBytes = 19;
    static constexpr int kMaxNamePartBytes = 9;

    uint16_t hid = 0;                                             ///< His own row.
    uint16_t face_id = 0;                                         ///< Portrait row.
    uint16_t rimg_id = 0;                                         ///< Row of his story-scene image set.
    uint16_t imgid = 0;                                           ///< Unit image on the big map, from "dic_turn.json".
    uint16_t jobid = 0;                                           ///< Row of `dicJob`.
    uint16_t atk = 0, def = 0, ints = 0, burst = 0, fortune = 0;  ///< The five base abilities.
    uint16_t level = 0;                                           ///< Starting level.
    uint16_t weapon_id = 0, coat_id = 0, assist_id = 0;           ///< Starting item rows; `kNoRow` for none.
    uint16_t hp = 0, mp = 0;
    NumberList stealitem;    ///< Items that can be stolen from him.
    NumberList seid;         ///< Special effects.
    NumberList spid;         ///< Special abilities.
    NumberList good_id;      ///< Items that belong to him.
    uint16_t tujian_id = 0;  ///< Codex (tu jian) entry.
    uint16_t level_max = 0;
    uint16_t up_ex = 0;  ///< Growth value.
    uint16_t skill = 0;
    std::string name;
    std::string firstName;  ///< First part of a custom name: his second name text, the marker "*+".
    std::string lastName;   ///< Second part of a custom name: his third name text, the marker "*,".
    std::string info;       ///< Biography.
    std::string kill;       ///< Said now and then when he attacks.
    std::string retreat;    ///< Said when he falls; empty or "null" for nothing.

    /// The name without the number that tells nameless soldiers apart.
    std::string getActorName() const { return name.substr(0, name.find_first_of("0123456789")); }
};
