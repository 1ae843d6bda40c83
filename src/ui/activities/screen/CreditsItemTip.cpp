// ActivityViewImplement: what a goods icon of the credits exchange tells when it is touched, and the goods' pictures.
// An item opens the goods detail; special items, avatars, frames and the showcase's pictures open the tip.

#include <fmt/format.h>

#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/CreditsGoods.h"
#include "ui/activities/screen/RewardIcon.h"

namespace {

bool isSpecialItem(int goodsId) {
    return goodsId != GoldId::kGold && GoldId::kSpecialItems.contains(goodsId);
}

std::string itemPicture(int goodsId) {
    const GoodAttr* item = qvData->dicItem.find(qvData->inItemList(goodsId));
    return item ? fmt::format("Items/{}.png", item->image_id) : std::string();
}

}  // namespace

std::string credits_goods::specialPicture(int goodsId) {
    const SpecialItemList* special = qvData->dicSpecialItem.row(qvData->inSpecialItemList(goodsId));
    return special ? fmt::format("SpecialItem/{}.png", special->imgid) : std::string();
}

std::string credits_goods::picture(int goodsId) {
    if (isSpecialItem(goodsId)) return specialPicture(goodsId);
    if (goodsId < GoldId::kAvatars.first) return itemPicture(goodsId);
    return rewardIcon(goodsId).picture;
}

void ActivityViewImplement::showItemTip(int goodsId) {
    if (goodsId < GoldId::kAvatars.first && !isSpecialItem(goodsId))
        return showGoodsDetail(qvData->inItemList(goodsId));
    if (goodsId > GoldId::kCharacters.last) return showRewardTip("", "", "");
    showRewardTip(qvData->getGoodImgPathByGoldID(goodsId), qvData->getGoodNameByGoldID(goodsId),
                  qvData->getGoodInfoByGoldID(goodsId));
}
