#pragma once

#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/records/ActorAttr.h"

/// A general's page in the biography list.
struct HeroInfo {
    int hid = 0;      ///< General row.
    int face_id = 0;  ///< Portrait row.
    uint16_t nation = 0;
    uint16_t atk = 0, def = 0, ints = 0, burst = 0, fortune = 0;
    std::string name, info;
    int display = 1;
};

/// Where a bust portrait is placed.
struct BustHImg {
    int face_id = -1;
    int x = 0, y = 0;
};

/// The name of the player's own hero.
struct ArmyRename {
    int hid = 0;  ///< Counted from 1.
    std::string name, surname;
};

/// A name that the player gave a general.
struct CustomName {
    static constexpr int kWidth = 20;  ///< Of each text in bytes, with a terminator.

    int16_t actor_id = -1;  ///< Counted from 1.
    std::string firstName, lastName;
    std::string name;  ///< In full.
};

/// From when a general may fight, and what he wears when he is bought or received.
struct ActorDispatchLimit {
    int hid = -1;                                   ///< General row.
    int dekaron = -1;                               ///< First stage, counted from 1; 0 for no limit.
    int weapon_id = 0, coat_id = 0, assist_id = 0;  ///< Counted from 1; 0 for none.
};

struct Nation {
    uint16_t id = 0, nation_id = 0, img_id = 0;
};

/// A growth grade of an ability, and the base values at which it changes.
struct GradeType {
    uint16_t sxid = 0;
    std::string display;
    uint16_t effect = 0, up_grade = 0, down_grade = 0, skip_grade = 0;
};

/// The penalty for a general whose battle value falls short of the stage's.
struct BattleValueData {
    float A = 0, B = 0, C = 0, D = 0;

    /// From 1 up the fight is hopeless; below, effects are scaled by 1 minus this.
    float ratio(int shortfall) const { return (A + B * shortfall) / (C + D * shortfall); }
};

/// A skin; skin n is row n - 1.
struct HeroSkin {
    int id = 0;
    NumberList skin;  ///< Image values; the first two are compared with a general's skin change.
    int good_id = 0;  ///< Row of the item that grants it.
    std::string name;
    int type = 0;
    int hp = 0, mp = 0, atk = 0, def = 0, ints = 0, burst = 0, fortune = 0;
    int qdhp = 0, qdmp = 0, qdatk = 0, qddef = 0, qdints = 0, qdburst = 0, qdfortune = 0;
    NumberList skill, seid, give_good;
    NumberList usehero;  ///< Generals who can wear it.
    bool owned = true;   ///< Set by the skin screens: the granting item is held.
    bool inUse = true;   ///< Set by the skin screens: a general wears it.
    NumberList spid;
};

/// A special ability: special effects behind a condition.
struct Spid {
    int spid = 0;
    std::string spname;
    int spcons = 0;
    int cond = 0;  ///< Kind of condition.
    int cond_eff = 0;
    NumberList cond_str, seid;
    std::string info;
    int check_once = 0;
    int display = 1;
    int imgid = 0;
};

/// Gives the special abilities `sped` to the generals `hid`.
struct HeroSpid {
    int hspid = 0;
    NumberList hid, sped;
};

/// A category tab of the training screens.
struct TrainSort {
    int id = 0;
    int type = 0;                  ///< 1 classes, 2 skins.
    NumberList skinIds, classIds;  ///< Rows.
    std::string name;
    int display = 0;
};
