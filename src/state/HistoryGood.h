#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/MaskedNumber.h"

namespace engine {
class Node;
}
struct GoodAttr;
class HistoryActor;

/// One item that the player owns: in the store room, or in a general's weapon, coat or assist slot.
class HistoryGood {
public:
    /// Both ids mark an empty slot.
    static constexpr int kNoItem = 65535, kNoItemClamped = 65000;
    static constexpr int kRefineSlots = 10;
    static constexpr int kEnchantSlots = 4;
    static constexpr int kCustomNameBytes = 20;
    using RefineSeids = std::array<int16_t, kRefineSlots>;

    /// Item 0 at level 1, without values.
    HistoryGood();
    /// Level 1 with the table's values.
    explicit HistoryGood(int id);
    HistoryGood(int id, int level);
    /// A copy without the extra levels.
    explicit HistoryGood(const HistoryGood* other);
    /// Takes everything from `other` but the extra levels.
    void setGood(const HistoryGood* other);

    /// A level below 1 picks one that suits the army.
    void init(int id, int level);
    /// Recomputes the power after the level has changed.
    void levelUp();
    void addLevel(int levels);
    void minusLevel(int levels);

    /// 0-based row of the item table.
    int GetGoodID() const { return good_id.get(); }
    int GetGoodLevel() const { return level.get(); }
    int GetGoodExp() const { return exp.get(); }
    int GetGoodPower() const { return power.get(); }
    int GetGoodSpecialPower() const { return special_power.get(); }
    /// The level with what special effects add.
    int GetRealLevel() const { return static_cast<int16_t>(level.get() + newGoodAddLevel.get()); }
    bool isEmpty() const { return GetGoodID() == kNoItem || GetGoodID() == kNoItemClamped; }

    /// -1 empties the slot.
    void SetGoodID(int id);
    // A negative value adds the delta instead.
    void SetGoodLevel(int value, int delta = 0);
    void SetGoodExp(int value, int delta = 0);
    void SetGoodPower(int value, int delta = 0);
    void SetGoodSpecialPower(int value, int delta = 0);

    int GetGoodAddLevel() const { return goodAddLevel.get(); }
    void setGoodAddLevel(int levels) { goodAddLevel.set(static_cast<int16_t>(levels)); }
    int newGetGoodAddLevel() const { return newGoodAddLevel.get(); }
    void newSetGoodAddLevel(int levels) { newGoodAddLevel.set(static_cast<int16_t>(levels)); }

    // Refining (rong lian).
    const RefineSeids& getRLSeids() const { return RLSeids; }
    int getRLSeids(int index) const { return index >= 0 && index < kRefineSlots ? RLSeids[index] : 0; }
    void setRLSeids(const RefineSeids& seids) { RLSeids = seids; }
    /// A negative index sets all ten.
    void setRLSeids(int seid, int index);
    int getRLTimes() const { return RLTimes; }
    void setRLTimes(int times) { RLTimes = static_cast<int16_t>(times); }

    std::array<int16_t, kEnchantSlots> getGoodsAccessory() const {
        return {accessory1, accessory2, accessory3, accessory4};
    }
    /// Enchant slot 0 to 3.
    int16_t& accessory(int slot) {
        return slot == 0 ? accessory1 : slot == 1 ? accessory2 : slot == 2 ? accessory3 : accessory4;
    }
    uint8_t getR() const { return static_cast<uint8_t>(R); }
    uint8_t getG() const { return static_cast<uint8_t>(G); }
    uint8_t getB() const { return static_cast<uint8_t>(B); }

    /// Null when the id is no row of the item table; the queries below then give their defaults.
    GoodAttr* getGoodAttr() const;
    bool isNormalGood() const { return getGoodAttr() != nullptr; }
    bool isSpecial() const;
    int GetGoodsType() const;
    int GetGoodsAbilityType() const;
    int GetGoodsGrade() const;
    int GetGoodsUeid() const;
    /// The quality; -1 without a record.
    int getGualityNum() const;
    /// How many strikes the item's special effects grant; at least 1.
    int getInductNum() const;

    std::string GetAttributeInfo() const;
    /// The kind for a tag that has room for two Chinese characters (`shortKindText`); "---" without a record.
    std::string GetAttributeInfo2Char() const;
    static bool EnableGetEffectInfo(const GoodAttr* attr);
    /// Where item levels follow the lead general, this also brings the level up to date.
    std::string GetEffectInfo();
    std::string GetSpecialEffectInfo() const;
    std::string GetGoodsName(int count = 1) const;
    std::string GetGoodsAbilityInfo() const;
    std::string GetGoodsLevel() const;
    std::string GetGoodsPrice() const;

    /// Opens the detail and enchant view for this item.
    void WeaponDetail(engine::Node* node, HistoryActor* actor, bool modify, const std::string& text1,
                      const std::string& text2);

    int32_t specialId = 0;  ///< tells this instance from others of its kind; kept by copies and saves
    bool hasCustomName = false;
    bool hasCustomImage = false;
    bool hasCustomColor = false;
    int8_t extraFlag = 0;
    std::string customName;
    int16_t imageGoodIndex = 0;  ///< the item whose picture is shown when hasCustomImage is set
    int16_t R = 255, G = 255, B = 255;
    int16_t extraValue = 0;
    int16_t accessory1 = 0, accessory2 = 0, accessory3 = 0, accessory4 = 0;  ///< 1-based inlaid item, 0 none

private:
    void levelChangedFrom(int levelBefore);

    MaskedNumber<uint16_t> good_id;
    MaskedNumber<int16_t> level{1}, exp, power, special_power;
    MaskedNumber<int16_t> goodAddLevel;     ///< extra levels under the older rule
    MaskedNumber<int16_t> newGoodAddLevel;  ///< extra levels that count
    RefineSeids RLSeids{};
    int16_t RLTimes = 0;
};

/// How many of the game's treasures the player holds.
int getTreasureNum();
bool isTreasureGot(int id);
