#pragma once

#include <string>

class HistoryGood;
struct GoodAttr;

/// What the goods popups say about goods.
namespace goodsTexts {

struct Look {
    std::string picture, name, description;
};

/// Whether or not the file exists.
std::string itemPicture(const GoodAttr& item);
/// The picture of a row of the item table, or the default one.
std::string itemPictureOrDefault(int itemId);
/// The job classes that may use the item.
std::string troops(const GoodAttr& item);
/// "---" for none.
std::string effectValue(HistoryGood& good);
/// The kind for a goods cell's tag (`HistoryGood::GetAttributeInfo2Char`), a supply's with the amount after it, such as
/// "HP +50" or "Power +4"; "---" for none.
std::string kindTag(HistoryGood& good);
/// The whole kind (`HistoryGood::GetAttributeInfo`), a supply's with the amount after it as in `kindTag`, for a cell
/// with room for it.
std::string kindWithAmount(HistoryGood& good);
int experienceNeeded(const HistoryGood& good);
/// For special goods, avatars, frames and the showcase; the picture is one that exists. The special-goods table is
/// asked for the ids from the boxes upwards only `withBoxes`.
Look treasure(int goodsId, bool withBoxes);
/// That the player holds too few of the goods of a gold id, by their name; without one, too few of what was asked.
std::string tooFew(int goldId);

}  // namespace goodsTexts
