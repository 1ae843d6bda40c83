#pragma once

#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/records/Ids.h"

class QVImage;

/// A stage (guan ka).
struct GKInfoAttr {
    int gkid = 0;  ///< Its own row.
    std::string gkname;

    // The stage shop: `MAX_SHOP_GOOD_NUM` item rows each, `kNoRow` in the unused places.
    Table<uint16_t> shopEquipment;  ///< The armour list.
    Table<uint16_t> shopUseItems;   ///< The supply list.

    int openhid = 0, buyhid = 0;
    int type = 1;  ///< Chooses the menu bar's layout.
    int type1 = 0;
    int version = 0;
    int battle_value = 0;  ///< Recommended battle value.
    int type_tubian = 0;   ///< Mutation (tu bian): 1 gives the enemies `tubian_seid`.
    int sweep_type = 0;    ///< Key of `dicSweepCost`.
    int ban_skin = 0;
    NumberList tubian_seid, seid, ban_type;
    NumberList guideRid;  ///< Tutorial guides.
    int16_t hid = -1;     ///< The enemy shown on the big map, as written.
    uint16_t enter_from_bigmap = 0;
    uint16_t can_replay = 0;
    int ban_autoload = 0;
    NumberList map_seid;
};

struct BigMapScenes {
    int game_scene = 0;  ///< Counted from 1.
    int is_free_scene = 0;
    std::string scene_name;
};

/// A city of the big map.
struct BigMap {
    std::string button_name, cityType;
    Table<BigMapScenes> scenes;
};

struct BigMapBox {
    int goodid = 0, consumable = 0;
    std::string dialogue;
};

/// The rewards shown for a group of challenge stages.
struct RewardView {
    int gk_group = 0;
    NumberList hid;
    int battle_value = 0;
    NumberList specialItem, goodid;
};

/// A speaker slot of the dialogue box.
struct TalkActor {
    static constexpr int kEmpty = -2;

    QVImage* image = nullptr;  ///< The portrait, not owned.
    int actorId = kEmpty;
    int slotValue1 = 0, slotValue2 = 0;
    std::string slotText;
};

struct SoundManage {
    int id = 0;
    std::string name;
    std::string addr;  ///< File under "Sounds/".
};
