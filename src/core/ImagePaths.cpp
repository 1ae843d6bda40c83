#include "core/ImagePaths.h"

#include <fmt/format.h>

#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"

namespace {

using IdRange = GoldId::Range;

// The pictures' lookups are older than the kinds and wider: the showcase's take every id up to 299999, the heads' the
// round id before the avatars too, the special items' every id up to 199999. The round first id of a kind is read as
// the kind before it.
constexpr IdRange kKanbanIds{GoldId::kScenes.first, 299999};
constexpr int kFirstKanbanFaceId = GoldId::dealt(GoldId::kCharacters).first;
constexpr IdRange kHeadIds{GoldId::kAvatars.first - 1, GoldId::kFrames.last};
constexpr int kFirstFrameId = GoldId::dealt(GoldId::kFrames).first;
constexpr IdRange kSpecialIds{GoldId::kSpecialItems.first, 199999};

/// Currencies have no picture of their own and borrow that of a goods row.
struct BorrowedIcon {
    IdRange ids;
    int goodsRow;
};
constexpr BorrowedIcon kBorrowedIcons[] = {{{99997, 99997}, 108}, {{99993, 99996}, 107}};

std::string picture(const char* folder, int number) {
    return fmt::format("{}{}.png", folder, number);
}

std::string recordPicture(const char* folder, const Json::Value& table, int index) {
    return picture(folder, js::getLooseInt(js::at(table, index), "img_id"));
}

std::string goodsPicture(int row) {
    return picture("Items/", qvData->dicItem[row].image_id);
}

std::string rewardPicture(int id) {
    if (kKanbanIds.contains(id)) return getGameKanbanImageString(id);
    if (kHeadIds.contains(id)) return getGameHeadImageString(id);
    if (kSpecialIds.contains(id) || GoldId::kBoxes.contains(id)) return getSpecailImageString(id);
    for (const BorrowedIcon& icon : kBorrowedIcons) {
        if (icon.ids.contains(id)) return goodsPicture(icon.goodsRow);
    }
    return getGoldMallImageString(id);
}

}  // namespace

std::string getItemImageString(int id) {
    return loadMissedItemImgPath(rewardPicture(id));
}

std::string getGameKanbanImageString(int id) {
    const OnlineReplies& replies = *qvData->replies;
    return id >= kFirstKanbanFaceId
               ? recordPicture("img/KanBanFace/", replies.kanbanCharaList, qvData->inGameKanbanCharaData(id))
               : recordPicture("img/KanBanBg/", replies.kanbanSceneList, qvData->inGameKanbanSceneData(id));
}

std::string getGameHeadImageString(int id) {
    const OnlineReplies& replies = *qvData->replies;
    return id >= kFirstFrameId
               ? recordPicture("img/avatar_frame/", replies.gameHeadFrameList, qvData->inGameHeadFrameData(id))
               : recordPicture("img/avatar/", replies.gameHeadList, qvData->inGameHeadData(id));
}

std::string getSpecailImageString(int goldId) {
    const SpecialItemList* item = qvData->dicSpecialItem.row(goldId);
    return item ? picture("SpecialItem/", item->imgid) : "";
}

std::string getGoldMallImageString(int goldId) {
    const GoldMall* entry = qvData->dicGoldMall.findIf([goldId](const GoldMall& row) { return row.gold_id == goldId; });
    return entry ? goodsPicture(entry->good_id) : "";
}

std::string loadMissedItemImgPath(const std::string& path) {
    return ChessFile::isFileExist(path) ? path : kMissingItemImage;
}

std::string loadMissedFaceImgPath(const std::string& path) {
    return ChessFile::isFileExist(path) ? path : kMissingFaceImage;
}
