#pragma once

#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/records/Ids.h"

/// A kind of item; `HistoryGood` is one that the player owns.
struct GoodAttr {
    /// Values of `goodsType`.
    enum Kind { kOther = 0, kWeapon = 1, kArmor = 2, kAssist = 4, kSupply = 16 };
    /// Bits of `GetGoodsAbilityType`.
    enum AbilityBit { kRaisesAttack = 1, kRaisesSpirit = 2, kRaisesDefence = 4 };

    // Values of `itid` that are no rows of the item-type table.
    static constexpr int kAssistType = 0;
    static constexpr int kFirstInlayType = 900, kLastInlayType = 990;
    static constexpr int kMaterialType = 998;
    static constexpr int kSupplyType = 999;
    /// Whether items of type `itid` are held as a count, as consumables, materials and inlays are, rather than as
    /// pieces of gear in the bag.
    static constexpr bool countedByType(int itid) {
        return itid == kSupplyType || itid == kMaterialType || (itid >= kFirstInlayType && itid <= kLastInlayType);
    }

    static constexpr int kEveryJob = 999;  ///< In `cid`.
    static constexpr int kGrades = 5;
    /// The power of a restoring item that restores to the full.
    static constexpr int kToTheFull = 65535;

    uint16_t good_id = 0;        ///< Its own row.
    uint16_t power = 0;          ///< Ability bonus of equipment, amount of a use item.
    uint16_t special_power = 0;  ///< Shown when the power is 0.
    uint16_t image_id = 0;
    uint16_t price = 0;
    uint16_t up_val = 0;     ///< Power gained with each level.
    uint16_t useItem = 0;    ///< 1 for a consumable (consume good), held as a count.
    uint16_t itid = kNoRow;  ///< Item type: row of `dicItemType`.
    uint16_t ueid = kNoRow;  ///< What using it does: `ItemKind`.
    int goodsType = kOther;
    int itype = 0;    ///< Category; category 13 is also indexed by power.
    NumberList cid;   ///< Job classes that may use it, counted from 1.
    NumberList seid;  ///< Special effects of grade 1; a leading 0 marks a plain item.
    uint16_t skill_id = 0;
    uint16_t level_max = 0;
    uint16_t up_ex = 0;                                         ///< Experience per level.
    uint16_t tujian_id = 0;                                     ///< Codex entry.
    NumberList mid_seid, super_seid, super1_seid, super2_seid;  ///< Grades 2 to 5.
    uint16_t up_level = 0;                                      ///< Levels per grade, unless `up_2level` is given.
    NumberList up_2level;                                       ///< The last level of grades 1 to 4.
    uint16_t sell_level = 0;
    NumberList hid;            ///< Generals it belongs to.
    NumberList spid;           ///< Special abilities it gives.
    uint16_t item_effect = 0;  ///< Effect animation, counted from 1.
    uint16_t isThinking = 0;   ///< 1: receiving it is reported to analytics.
    uint16_t quality = 0;
    std::string name, info;
    std::string seid_info, mid_info, super_info, super1_info, super2_info;  ///< Grades 1 to 5.
    int total_rl_times = 0;                                                 ///< Most refinements (rong lian).
    int free = 0;
    std::string notice;
    int frame = 0;
    int battle_value = 0;
    NumberList Itidnum1, Itidnum2, Itidnum3, Itidnum4;  ///< Item types that each inlay socket accepts.
    int yun_quality = 0;                                ///< Key of `qualityGuoziLimit`; -1 matches none.

    /// Derives `goodsType` and `useItem`, once the item types are loaded.
    void InitGoodsType();

    bool isGeneral() const { return seid[0] == 0; }
    bool isSpecial() const { return !isGeneral(); }
    bool isAssist() const { return goodsType == kAssist; }
    bool isEquip() const { return goodsType == kWeapon || goodsType == kArmor; }
    /// Whether an item that restores hit or magic points restores them to the full, whatever the maximum.
    bool restoresToTheFull() const { return power == kToTheFull; }
    /// What such an item gives back of the `missing` points: its power, or all of them.
    int64_t restoredOf(int64_t missing) const { return restoresToTheFull() ? missing : power; }

    int GetGoodsAbilityType() const;
    /// 1 to 5.
    int GetGoodsGrade(int level) const;
    /// The special effects of a grade from 1 to 5.
    const NumberList& seidOfGrade(int grade) const;

    /// The name of its kind.
    std::string GetAttributeInfo() const;
    /// Its signed value, such as "+14".
    std::string GetEffectInfo(int level) const;
    /// The item's own description of its grade.
    std::string GetSeidInfo(int level) const;
    /// The description of its grade's first special effect.
    std::string GetSpecialEffectInfo(int level) const;
    /// The ability it raises, with the amount.
    std::string GetGoodsAbilityInfo(int level) const;
};
