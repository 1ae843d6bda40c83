/*
 * Decides which jades fit a slot of a piece of equipment and moves them between the slot and the
 * bag. A slot stores the jade's item row plus one, so that 0 can mean empty, while the bag counts
 * by the row itself; each crossing between the two adds or takes one.
 */
#include "ui/items/backpack/EnchantSlots.h"

#include <fmt/format.h>

#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "state/History.h"

namespace {

/// The names of a slot's old and new value in the analytics event.
constexpr const char* kPositionNames[EnchantSlots::kSlots] = {"first", "second", "third", "fourth"};

// `kNone` fails this too, which is how an unfilled `Change` is told from a real one.
bool isSlot(int slot) {
    return slot >= 0 && slot < EnchantSlots::kSlots;
}

}  // namespace

bool EnchantSlots::isJade(const GoodAttr& attr) {
    return attr.itid >= GoodAttr::kFirstInlayType && attr.itid <= GoodAttr::kLastInlayType;
}

const NumberList& EnchantSlots::accepted(const GoodAttr& item, int slot) {
    // Static, so that the reference returned for a slot out of range stays valid.
    static const NumberList kNothing;
    const NumberList* lists[kSlots] = {&item.Itidnum1, &item.Itidnum2, &item.Itidnum3, &item.Itidnum4};
    return isSlot(slot) ? *lists[slot] : kNothing;
}

bool EnchantSlots::isUsable(const GoodAttr& item, int slot) {
    const NumberList& types = accepted(item, slot);
    // A list that starts with 0 closes the slot just as an empty one does.
    return !types.empty() && types[0] != 0;
}

int EnchantSlots::firstUsable(const GoodAttr& item) {
    for (int slot = 0; slot < kSlots; ++slot)
        if (isUsable(item, slot)) return slot;
    return kNone;
}

int EnchantSlots::held(int slot) const {
    return isSlot(slot) ? item_.accessory(slot) : 0;
}

EnchantSlots::Look EnchantSlots::look(int slot) const {
    // Asked first, so a jade in place shows even where the item's record does not open the slot.
    if (held(slot) != 0) return Look::Holds;
    const GoodAttr* attr = item_.getGoodAttr();
    return attr && isUsable(*attr, slot) ? Look::Open : Look::Closed;
}

std::map<int, int> EnchantSlots::fitting(int slot) const {
    std::map<int, int> jades;
    const GoodAttr* attr = item_.getGoodAttr();
    if (!attr || !isSlot(slot)) return jades;
    const NumberList& types = accepted(*attr, slot);
    for (const auto& [row, count] : history->getConsumeGoodList()) {
        const GoodAttr& jade = qvData->dicItem[row];
        if (count > 0 && isJade(jade) && types.contains(int{jade.itid})) jades.emplace(row, count);
    }
    return jades;
}

// Checks neither the jade's type nor the bag's count; take the row from `fitting`. Replacing row 9
// by row 41 returns before 10 and after 42, and the bag gains one of row 9 and loses one of row
// 41.
EnchantSlots::Change EnchantSlots::fill(int slot, int jade) {
    Change change{.slot = slot, .before = held(slot), .after = jade + 1};
    if (!isSlot(slot)) return {};
    // The old jade goes back before the slot is overwritten, or it would be lost; `before` was
    // read earlier for the same reason.
    empty(slot);
    item_.accessory(slot) = static_cast<int16_t>(jade + 1);
    history->setConsumeGoodNum(jade, -1, 0);
    return change;
}

void EnchantSlots::empty(int slot) {
    const int jade = held(slot);
    if (jade == 0) return;
    history->setConsumeGoodNum(jade - 1, 1, 0);
    item_.accessory(slot) = 0;
}

void reportEnchantment(const HistoryGood& item, const EnchantSlots::Change& change) {
    if (!isSlot(change.slot)) return;
    const int id = item.GetGoodID() + 1;
    const char* position = kPositionNames[change.slot];
    // Whichever slot changed, its names go under the keys of the first.
    analytics::post("equipment_enchantment", {{"equipment_id", std::to_string(id)},
                                              {"equipment_name", qvData->getNameFromGoodID(id)},
                                              {fmt::format("old_{}_position", position), std::to_string(change.before)},
                                              {fmt::format("new_{}_position", position), std::to_string(change.after)},
                                              {"old_first_position_name", qvData->getNameFromGoodID(change.before)},
                                              {"new_first_position_name", qvData->getNameFromGoodID(change.after)}});
}
