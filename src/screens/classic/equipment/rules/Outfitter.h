#pragma once

#include <array>
#include <functional>

#include "screens/classic/equipment/rules/ScreenGeneration.h"

class HistoryActor;
class HistoryGood;

/// Where the newest general screens move equipment by rules of their own.
struct OutfitRules {
    /// Only the general's first effect that fits the slot lends levels, not every distinct one together.
    bool firstLendingEffect = false;
    /// Taking an item off takes back the MP that its effects added too, not only its share of the HP.
    bool takeBackMp = false;
    /// The weapon report gives the new weapon's level with the levels lent to it.
    bool reportRealLevels = false;

    /// A new weapon is reported ("hero_equipment_change").
    bool reportsWeapon = true;

    /// The general details and the screens that grew out of it.
    static constexpr OutfitRules generalDetails() { return {true, true, true}; }
    /// The hub of the generals, which reports no change of weapon.
    static constexpr OutfitRules generalHub() { return {true, true, true, false}; }
};

/// Moves equipment between the store room and one general. Levels that the general's effects lend to a weapon or a coat
/// stay with the general: an item goes back to the store room at the level it came with.
class Outfitter {
public:
    enum Slot { kWeapon, kCoat, kAssist };
    static constexpr std::array kSlots{kWeapon, kCoat, kAssist};
    /// The `goodsType` that a slot takes.
    static int goodsTypeOf(Slot slot);

    Outfitter(HistoryActor& general, ScreenGeneration generation, OutfitRules rules = {})
        : general_(general), generation_(generation), rules_(rules) {}

    HistoryGood& worn(Slot slot) const;
    bool isCanUse(const HistoryGood& item) const;

    /// What was worn takes the item's place in the store room. False unless it is equipment that lies there.
    bool wear(HistoryGood* owned);
    /// False for an empty slot. On the newer screens an assist item takes the granted kinds of equipment off with it.
    bool takeOff(Slot slot);
    void takeOffUnusable();
    /// Weapon, coat and assist item, in this order, go to the store room; nothing else of `takeOff` happens.
    void takeOffAll();
    /// Takes back the HP and MP that the effects of the item's grade added, as the item leaves its slot.
    void clearSeidAddHP(const HistoryGood& item);
    static void takeOffWholeArmy();

    /// Runs something that changes the general's effects, rebuilds them, and makes the lent levels follow.
    void changeEffects(const std::function<void()>& change);
    /// What the general's effects lend to a slot.
    int lentLevels(Slot slot) const;

private:
    /// Puts `incoming` into the slot and gives what was there.
    HistoryGood exchange(Slot slot, const HistoryGood& incoming);
    void store(Slot slot);
    bool isGrantedKind(const HistoryGood& item) const;
    void reportWeaponChange(const HistoryGood& before) const;

    HistoryActor& general_;
    ScreenGeneration generation_;
    OutfitRules rules_;
};
