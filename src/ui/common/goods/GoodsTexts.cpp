/*
 * Works out the names, pictures and wording that describe goods, from the game tables and a
 * `HistoryGood`. The functions keep no state and touch no interface, so the detail popups and the
 * goods lists can share them. "---" is the common sign for no value: `effectValue` can return it,
 * and `withAmount` and the callers test for that exact text.
 */
#include "ui/common/goods/GoodsTexts.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "state/HistoryGood.h"

namespace goodsTexts {

std::string itemPicture(const GoodAttr& item) {
    return fmt::format("Items/{}.png", item.image_id);
}

// An id without a row hands on an empty path and leaves the choice of picture to
// `loadMissedItemImgPath`.
std::string itemPictureOrDefault(int itemId) {
    const GoodAttr* item = qvData->dicItem.find(itemId);
    return loadMissedItemImgPath(item ? itemPicture(*item) : "");
}

// Only the first `cid` entry is asked whether every class may use the item. Otherwise the classes
// are listed in table order, each followed by a space, up to 13.
std::string troops(const GoodAttr& item) {
    constexpr int kMostClasses = 13;
    if (item.cid[0] == GoodAttr::kEveryJob) return LL("suoyoubudui");
    std::string text;
    int listed = 0;
    for (const OccupationType& jobClass : qvData->dicJobClass) {
        if (!qvData->jobCanUseGood[jobClass.jobid][item.good_id]) continue;
        text += jobClass.name + LL("lei") + " ";
        // Counts the classes that were listed, not those looked at, so skipped ones do not use up
        // the limit.
        if (++listed == kMostClasses) break;
    }
    return text;
}

std::string effectValue(HistoryGood& good) {
    switch (good.GetGoodsUeid()) {
        case ItemKind::ChangeJob: return LL("zhuanzhi");
        case ItemKind::ChangeImage: return "---";
        default: return good.GetEffectInfo();
    }
}

namespace {

// Adds the amount only for an item with `useItem` set; without an amount the kind is returned
// unchanged.
std::string withAmount(HistoryGood& good, const std::string& kind) {
    constexpr std::string_view kNone = "---";
    const GoodAttr* item = good.getGoodAttr();
    if (kind == kNone || !item || !item->useItem) return kind;
    const std::string amount = effectValue(good);
    if (amount == kNone) return kind;
    // A kind that ends in its sign, such as "HP +", takes the bare figure.
    if (kind.ends_with('+') && amount.starts_with('+')) return kind + amount.substr(1);
    return kind + " " + amount;
}

}  // namespace

std::string kindTag(HistoryGood& good) {
    return withAmount(good, good.GetAttributeInfo2Char());
}

std::string kindWithAmount(HistoryGood& good) {
    return withAmount(good, good.GetAttributeInfo());
}

// The need depends on the good's present level, and special items have their own level table.
int experienceNeeded(const HistoryGood& good) {
    return modConst->getLevelExp(good.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel,
                                 good.GetGoodLevel());
}

// Appearance ids are tested first and described by their own lookups. Other ids below that range,
// and with `withBoxes` those from the boxes upwards, come from the special-goods table. An id
// outside both leaves the name and description empty.
Look treasure(int goodsId, bool withBoxes) {
    Look look;
    if (GoldId::kAppearance.contains(goodsId)) {
        qvData->getGoodNameAndImgPathByGoldID(goodsId, look.picture, look.name);
        look.description = qvData->getGoodInfoByGoldID(goodsId);
    } else if (goodsId < GoldId::kAppearance.first || (withBoxes && goodsId >= GoldId::kBoxes.first)) {
        const SpecialItemList& special = qvData->dicSpecialItem.rowOrEmpty(goodsId);
        look = {fmt::format("SpecialItem/{}.png", special.imgid), special.name,
                goodsId == ChessData::kGoldCurrency ? LL("yuanbaojieshao") : special.info};
    }
    // Done for every case, so that an id without a picture also gets the default one.
    look.picture = loadMissedItemImgPath(look.picture);
    return look;
}

std::string tooFew(int goldId) {
    const std::string name = qvData->getGoodNameByGoldID(goldId);
    return name.empty() ? LL("daojubuzu") : checkedFormat(LL("daojubuzu_named"), name);
}

}  // namespace goodsTexts
