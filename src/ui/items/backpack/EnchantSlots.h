#pragma once

#include <array>
#include <map>
#include <string>

#include "data/Table.h"
#include "state/HistoryGood.h"

struct GoodAttr;

/// The four enchant (fu mo) slots of a piece of equipment. Each takes one jade of the item types that the item's record
/// lists for it; jades are held as counts, so putting one in takes it from the bag and taking it out gives it back.
class EnchantSlots {
public:
    static constexpr int kSlots = HistoryGood::kEnchantSlots;
    static constexpr int kNone = -1;

    /// What a slot shows.
    enum class Look { Holds, Closed, Open };

    /// One filling or emptying, for the analytics event.
    struct Change {
        int slot = kNone;
        int before = 0, after = 0;  ///< 1-based item ids, 0 for empty
    };

    explicit EnchantSlots(HistoryGood& item) : item_(item) {}

    static bool isJade(const GoodAttr& attr);
    /// The item types that slot accepts; empty for an item without slot lists.
    static const NumberList& accepted(const GoodAttr& item, int slot);
    static bool isUsable(const GoodAttr& item, int slot);
    /// The first usable slot, or `kNone`.
    static int firstUsable(const GoodAttr& item);

    Look look(int slot) const;
    /// The 1-based id of the jade in the slot, 0 when it is empty.
    int held(int slot) const;
    /// The jades of the bag that fit the slot, by item row, with their counts.
    std::map<int, int> fitting(int slot) const;

    /// Puts one jade of row `jade` into the slot; what was there goes back to the bag.
    Change fill(int slot, int jade);
    /// Gives the jade back to the bag; nothing for an empty slot.
    void empty(int slot);

private:
    HistoryGood& item_;
};

/// The analytics event of a filled slot.
void reportEnchantment(const HistoryGood& item, const EnchantSlots::Change& change);
