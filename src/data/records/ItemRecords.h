#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/Table.h"
#include "data/records/GoodAttr.h"

struct ItemType {
    uint16_t itid = 0;
    std::string itLL;  ///< Localisation key of the name.
    std::string itname;
    uint16_t itfun = 0;  ///< `GoodAttr::AbilityBit`s.
    uint16_t itpos = 0;  ///< 1 weapon, 2 armour.
    uint16_t sellid = 0;
    uint16_t imgid = 0;
};

/// The quality that an item has in one general's hands.
struct ItemInfo {
    int hid = 0, good_id = 0;  ///< Rows.
    int quality = 0;
};

struct UseEffect {
    uint16_t ueid = 0;
    std::string ueLL, uename;
};

/// What wearing `seid_num` pieces with the special effect `seid` gives.
struct SuitEffect {
    int seid = 0, seid_num = 0;
    NumberList effect_seid, effect_spid;
};

/// An equipment set.
struct SuitInfo {
    uint16_t suit_id = 0;  ///< Its own row.
    uint16_t image_id = 0;
    int gold_id = 0;
    NumberList suit;  ///< Its items.
    std::string name, info;
};

/// A forging (he cheng) recipe.
struct HeCheng {
    int id = 0;       ///< Its own row.
    int hecheng = 0;  ///< Row of the product.
    int hechengcount = 0;
    int is_consumable = 0;
    int check = 0;
    NumberList good_id;  ///< Materials, counted from 1.
    NumberList good_count, good_consumable;
    std::map<int, int> coproducts;  ///< Item id to count.
};

/// A filter of the forging screens.
struct HeChengFilter {
    int id = 0, itid = 0, ueid = 0;
    std::string name;
};

/// Goods that are only counted, on the server, such as tickets and currencies.
struct SpecialItemList {
    int gold_id = 0;
    int imgid = 0;  ///< Picture under "SpecialItem/".
    std::string info, name;
};

/// A category tab of the equipment screens.
struct EquipSort {
    int id = 0;
    NumberList itid;
    std::string name;
    int display = 0;
};

struct CustomFrame {
    int id = 0;  ///< Its own row.
    int picture = 0, free = 0;
    int goodid = 0;  ///< Item row.
    std::string notice;
};

struct CustomImage {
    int itid = 0;
    NumberList goodid;  ///< Item rows.
};
