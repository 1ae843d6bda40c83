// Shops, rewards and purchases name goods by gold id. Its range tells the kind; most stand for an item of the malls.

#include <algorithm>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "data/tables/TableRow.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "state/History.h"

using namespace tables;

namespace {

// Task type under which checkinGoodsToBag reports received goods.
constexpr int kReceivedGoodsTask = 5;

/// Goods that the services list for the player.
struct OnlineGoods {
    GoldId::Range range;
    // A pointer to a member, not to a list, so that the four descriptions can be constants. The
    // actual list is picked from the OnlineReplies at hand on each lookup and so follows new
    // replies.
    Json::Value OnlineReplies::*list;
    // Field of a reply row that is compared with the gold id; it differs for each kind.
    const char* idKey;
    const char* folder;

    // Index of the goods within the reply list, or -1 if the list does not name them. The rows are
    // built from the JSON on every call and searched one by one, so avoid calling this in tight
    // loops.
    int position(const OnlineReplies& replies, int goldId) const {
        const std::vector<TableRow> rows = TableRow::rowsOf(replies.*list);
        const auto found = std::ranges::find(rows, goldId, [&](const TableRow& row) { return row.number(idKey); });
        return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
    }
};

// The start of this range doubles as the lower bound in isCountedOnly, so moving it also changes
// how checkinGoodsToBag treats goods.
constexpr OnlineGoods kAvatars{GoldId::kAvatars, &OnlineReplies::gameHeadList, "avatar_id", "img/avatar/"};
constexpr OnlineGoods kFrames{GoldId::kFrames, &OnlineReplies::gameHeadFrameList, "avatar_frame_id",
                              "img/avatar_frame/"};
constexpr OnlineGoods kScenes{GoldId::kScenes, &OnlineReplies::kanbanSceneList, "board_id", "img/KanBanBg/"};
constexpr OnlineGoods kCharacters{GoldId::kCharacters, &OnlineReplies::kanbanCharaList, "board_man_id",
                                  "img/KanBanFace/"};

struct GoodsLook {
    std::string picture, name, info;
};

// For example, folder "Items/" and number 12 give "Items/12.png".
std::string picture(const char* folder, int number) {
    return fmt::format("{}{}.png", folder, number);
}

// Picks the source by range: special items and boxes first, then the four online kinds, and
// finally the item behind the mall row. Special items and mall goods that are not found give three
// empty strings.
GoodsLook lookOf(const ChessData& data, int goldId) {
    if (GoldId::kSpecialItems.contains(goldId) || GoldId::kBoxes.contains(goldId)) {
        const SpecialItemList* special = data.dicSpecialItem.row(goldId);
        return special ? GoodsLook{picture("SpecialItem/", special->imgid), special->name, special->info} : GoodsLook{};
    }
    for (const OnlineGoods& kind : {kAvatars, kFrames, kScenes, kCharacters}) {
        if (!kind.range.contains(goldId)) continue;
        const OnlineReplies& replies = *data.replies;
        const int position = kind.position(replies, goldId);
        // Goods in an online range but missing from the list are read from a null row. The picture
        // path is still put together then, so callers cannot take a non-empty path as proof that
        // the goods are listed.
        const TableRow row(position < 0 ? Json::Value::nullSingleton() : (replies.*kind.list)[position]);
        return {picture(kind.folder, row.number("img_id")), row.text("name"), row.text("info")};
    }
    // An unknown gold id arrives here as -1; the lookup then yields no item and the look stays
    // empty.
    const GoodAttr* item = data.dicItemMap.rowOrEmpty(data.getGoodIDFromGoldID(goldId));
    return item ? GoodsLook{picture("Items/", item->image_id), item->name, item->info} : GoodsLook{};
}

// Tells goods that are just a number in specialItemCounts from those that become items. Gold is
// excepted because its amount is kept in `history`.
bool isCountedOnly(int goldId) {
    return (GoldId::kSpecialItems.contains(goldId) && goldId != ChessData::kGoldCurrency) ||
           goldId >= kAvatars.range.first;
}

}  // namespace

// Returns the first matching row, or null. The pointer leads into qvData's table, so do not hold
// it across a reload.
const GoldMall* goldMallRow(int goldId) {
    return qvData->dicGoldMall.findIf([goldId](const GoldMall& row) { return row.gold_id == goldId; });
}

int piecesOf(int goldId, int count) {
    if (GoldId::isCountedReward(goldId)) return count;
    const GoldMall* row = goldMallRow(goldId);
    // A mall row can stand for a bundle: a count of 3 with a num of 10 makes 30 pieces. Without a
    // row, or with a num of 0, the count is returned unchanged.
    return row && row->num > 0 ? count * row->num : count;
}

// Counted rewards are booked here, and other goods are left to `receipt`, which gets the mall row
// and the count before any multiplication by the row's num. For an id that is neither, nothing
// happens. An empty `receipt` would throw when called.
void grantReward(int goldId, int count, const std::function<void(const GoldMall& row, int count)>& receipt) {
    if (GoldId::isCountedReward(goldId)) {
        // Called while specialItemCounts does not yet include this reward; checkinGoodsToBag keeps
        // the same order.
        qvData->checkGamebackgroundIsFirst(goldId);
        qvData->specialItemCounts[goldId] += count;
    } else if (const GoldMall* row = goldMallRow(goldId)) {
        receipt(*row, count);
    }
}

// Returns the gold id itself when found, unlike the four functions below, which return a position
// in a list. All five use -1 for not found.
int ChessData::inSpecialItemList(int goldId) const {
    return dicSpecialItem.contains(goldId) ? goldId : -1;
}
int ChessData::inGameHeadData(int goldId) const {
    return kAvatars.position(*replies, goldId);
}
int ChessData::inGameHeadFrameData(int goldId) const {
    return kFrames.position(*replies, goldId);
}
int ChessData::inGameKanbanSceneData(int goldId) const {
    return kScenes.position(*replies, goldId);
}
int ChessData::inGameKanbanCharaData(int goldId) const {
    return kCharacters.position(*replies, goldId);
}

// Searches dicGoldMall row by row as long as dicGoldMallClass is empty, and uses the goldMallById
// index otherwise. The result counts from 0 and is -1 for unknown goods.
int ChessData::getGoodIDFromGoldID(int goldId) const {
    const GoldMall* goods = dicGoldMallClass.empty()
                                ? dicGoldMall.findIf([&](const GoldMall& row) { return row.gold_id == goldId; })
                                : goldMallById.rowOrEmpty(goldId);
    return goods ? goods->good_id : -1;
}

// Reverse of getGoodIDFromGoldID, but with an id that counts from 1: id 5 looks for good_id 4. To
// go there and back, add 1 in between. If several goods stand for the same item, the first one
// found is returned.
int ChessData::getGoldIDFromGoodID(int id) const {
    if (dicGoldMallClass.empty()) {
        const GoldMall* goods = dicGoldMall.findIf([&](const GoldMall& row) { return row.good_id == id - 1; });
        return goods ? goods->gold_id : -1;
    }
    for (const auto& [goldId, goods] : goldMallById) {
        if (goods->good_id == id - 1) return goldId;
    }
    return -1;
}

std::string ChessData::getNameFromGoldID(int goldId) const {
    // Adds 1 because getNameFromGoodID is given ids that count from 1. Unknown goods therefore ask
    // for the name of id 0.
    return getNameFromGoodID(getGoodIDFromGoldID(goldId) + 1);
}

int ChessData::getImageIDByGoodID(int itemRow) const {
    // Compares with good_id instead of using the argument as an index, so it stays right if the
    // rows are not in the order of their ids. It returns 0 if there is no match.
    const GoodAttr* item = dicItem.findIf([&](const GoodAttr& row) { return row.good_id == itemRow; });
    return item ? item->image_id : 0;
}

std::string ChessData::getGoodImgPathByGoldID(int goldId) const {
    return lookOf(*this, goldId).picture;
}
std::string ChessData::getGoodNameByGoldID(int goldId) const {
    return lookOf(*this, goldId).name;
}
std::string ChessData::getGoodInfoByGoldID(int goldId) const {
    return lookOf(*this, goldId).info;
}

void ChessData::getGoodNameAndImgPathByGoldID(int goldId, std::string& path, std::string& name) const {
    // One lookup serves both results, where separate calls for path and name would search twice.
    const GoodsLook look = lookOf(*this, goldId);
    path = look.picture;
    name = look.name;
}

int ChessData::getGoodCountFromBag(int itemRow) const {
    return history->getConsumeGoodNum(itemRow);
}

int ChessData::getGoodCountFromBagByGoldId(int goldId) const {
    // The gold id decides where the count is kept: above kGoldCurrency in specialItemCounts, at it
    // in `history` as gold, and below it in the bag under the item's row. Negative amounts are
    // reported as 0.
    if (goldId > kGoldCurrency) return std::max(specialItemCounts.rowOrEmpty(goldId), 0);
    if (goldId == kGoldCurrency) return std::max<int>(history->GetGold(), 0);
    const int itemRow = getGoodIDFromGoldID(goldId);
    return itemRow < 0 ? 0 : std::max(getGoodCountFromBag(itemRow), 0);
}

void ChessData::setSpecialItemCount(int goldId, int value, int delta) {
    if (goldId == kGoldCurrency) {
        history->SetGold(value, delta);
    } else if (goldId > kGoldCurrency) {
        int& count = specialItemCounts[goldId];
        // A negative value means "change by delta", any other value replaces the count. From a
        // count of 5, value -1 with delta 3 gives 8, while value 10 gives 10 whatever the delta. A
        // count therefore cannot be set to a negative number directly.
        count = value < 0 ? count + delta : value;
    }
}

void ChessData::checkinGoodsToBag(std::map<int, int> goods, int receiveDivisor) {
    for (const auto& [goldId, count] : goods) {
        // The id -1 marks no goods.
        if (goldId == -1) continue;
        if (isCountedOnly(goldId)) {
            checkGamebackgroundIsFirst(goldId);
            specialItemCounts[goldId] += count;
            // Task progress gets the gold id less 1 here, but the item row in the branch for items
            // below.
            saveTaskProgressByType(kReceivedGoodsTask, goldId - 1, count, 0, false);
            continue;
        }
        const int itemRow = getGoodIDFromGoldID(goldId);
        const GoodAttr* item = dicItem.find(itemRow);
        if (!item) continue;
        // Items with useItem set are handed over in one call with the whole count. Others get one
        // call for each piece, so a count of 3 makes three calls with 1.
        if (item->useItem) {
            KQDa::GenerateGoodsEffect(itemRow, count, 0);
        } else {
            for (int piece = 0; piece < count; ++piece) KQDa::GenerateGoodsEffect(itemRow, 1, 0);
        }
        saveTaskProgressByType(kReceivedGoodsTask, itemRow, count, 0, false);
        // Recorded under the gold id, not the item row, and in units of receiveDivisor: 10 pieces
        // with a divisor of 2 are saved as 5.
        KQDa::SaveGoodsReceiveNum(goldId, divideOrZero(count, receiveDivisor));
    }
}

void ChessData::checkSpecialGoods(int goldId, int number) const {
    const int* limit = specialLimitMap.row(goldId);
    // Reaching the limit is still fine: with a limit of 99, the number 100 is the first to be
    // reported. Nothing is cut or refused here, and goods without a limit are ignored.
    if (!limit || number <= *limit) return;
    analytics::post("special_good_num_out_of_limit", {{"gold_id", goldId}, {"num", number}});
}
