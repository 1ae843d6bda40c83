#pragma once

#include <string>
#include <vector>

class HistoryActor;
class HistoryGood;
struct GoodAttr;

/// What the gear tabs of the older details screen show and offer, apart from the widgets.
namespace gear {

/// "Items/<image>.png" of a row of the item table.
std::string picture(const GoodAttr& row);
/// The picture of an owned item: of the row that its own look names, else of its own row.
std::string picture(const HistoryGood& item);

/// The job classes that may use the item, each with its class word and two blanks; "all troops" for every class.
std::string classesText(const GoodAttr& row);

/// The number that its effect text shows, without the special power: power grown by level for weapons and armour,
/// negative for a harmful kind.
int effectValue(const HistoryGood& item);

/// The store room's items of a goods type that the general may wear, his own first (the item-info table names him
/// last), then by the lower quality for him, then by the higher effect; ties keep the store room's order.
std::vector<HistoryGood*> candidates(HistoryActor& general, int goodsType);

/// The held consumables that the items tab lists for the general, by ascending id.
std::vector<int> growthItems(const HistoryActor& general);

/// A stored inlay names an accessory as its id + 1; anything outside the item table counts as empty.
const GoodAttr* inlaid(int stored);
/// The accessory kinds that a position of the item accepts; empty for another position.
const std::vector<int>& positionKinds(const GoodAttr& row, int position);
/// A position is open while its first kind is not 0.
bool isPositionOpen(const GoodAttr& row, int position);
bool fitsPosition(const GoodAttr& row, int position, int kind);
/// The held accessories that fit the position of the item, by ascending id.
std::vector<int> accessoriesFor(const HistoryGood& item, int position);

}  // namespace gear
