#pragma once

#include <array>
#include <functional>

#include "screens/classic/equipment/rules/ScreenGeneration.h"

class HistoryActor;
class HistoryGood;

/// Moves equipment between the store room and one general. Levels that the general's effects lend to a weapon or a coat
/// stay with the general: an item goes back to the store room at the level it came with.
class Outfitter {
public:
    enum Slot { kWeapon, kCoat, kAssist };
    static constexpr std::array kSlots{kWeapon, kCoat, kAssist};
    /// The `goodsType` that a slot takes.
    static int goodsTypeOf(Slot slot);

    Outfitter(HistoryActor& general, ScreenGeneration generation) : general_(general), generation_(generation) {}

    HistoryGood& worn(Slot slot) const;
    bool isCanUse(const HistoryGood& item) const;

    /// What was worn takes the item's place in the store room. False unless it is equipment that lies there.
    bool wear(HistoryGood* owned);
    /// False for an empty slot. On the newer screens an assist item takes the granted kinds of equipment off with it.
    bool takeOff(Slot slot);
    void takeOffUnusable();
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
    void clearSeidAddHP(const HistoryGood& item);
    void reportWeaponChange(const HistoryGood& before) const;

    HistoryActor& general_;
    ScreenGeneration generation_;
};
