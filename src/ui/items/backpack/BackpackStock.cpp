/*
 * Turns what the player holds into rows of ready text for the backpack pages. Each page's load
 * clears its lists, walks the records in `history` or `qvData`, and appends one row per record;
 * equipment and consumables also go, as copies, into a category list. The walkers and text helpers
 * are static and touch no list, so other code can build its own rows with them. The getters hand
 * out references to the lists, so the next load changes what their callers see.
 */
#include "ui/items/backpack/BackpackStock.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// The column width pads a class name alone; the suffix added after each name is not counted in it.
constexpr int kMostTroops = 13, kTroopsPerLine = 3, kTroopColumn = 11;
/// Consumables that the backpack never lists.
constexpr int kFirstHiddenConsumable = 103, kLastHiddenConsumable = 108;
/// Counts from here on show as this.
constexpr int kMostShownCount = 999999;
/// Avatars, frames and the showcase belong to screens of their own, and the bag lists nothing up to 299999 past them.
constexpr GoldId::Range kNoCurios{GoldId::kAvatars.first, 299999};

// Outlives every call, because the getters return a reference to it for an unknown category.
const std::vector<GoodData> kNoGoods;

// The first entry of `cid` alone decides whether the item fits everybody; otherwise the classes
// are gathered one by one.
std::string troopsOf(const GoodAttr& item) {
    return item.cid[0] == GoodAttr::kEveryJob ? LL("suoyoubudui") : BackpackStock::getBuDuiStr(item.good_id);
}

/// "---" means no value here.
std::string effectOf(HistoryGood& good) {
    std::string effect = good.GetEffectInfo();
    return effect == "---" ? "" : effect;
}

/// The ability that a consumable's item type raises names its value.
std::string propEffectLabel(const GoodAttr& item) {
    // The table's last row counts as out of range too: with 10 rows, types 0 to 8 get a label and
    // type 9 gets none.
    if (item.itid >= qvData->dicItemType.size() - 1) return "";
    const int bits = qvData->dicItemType[item.itid].itfun;
    // The first matching bit wins, so an item that raises both attack and defence is labelled as
    // attack.
    if (bits & GoodAttr::kRaisesAttack) return LL("gongji") + ": ";
    if (bits & GoodAttr::kRaisesSpirit) return LL("jingshen") + ": ";
    if (bits & GoodAttr::kRaisesDefence) return LL("fangyu") + ": ";
    return LL("shuxing1");
}

}  // namespace

std::string BackpackStock::getItemPath(const std::string& path) {
    return loadMissedItemImgPath(path);
}

// Follows the order of the class table and counts only the classes that can use the item. Thirteen
// of them fill four lines of three and leave one on a fifth.
std::string BackpackStock::getBuDuiStr(int item) {
    std::string text;
    int listed = 0;
    for (const OccupationType& jobClass : qvData->dicJobClass) {
        if (listed == kMostTroops) break;
        if (!qvData->jobCanUseGood[jobClass.jobid][item]) continue;
        ++listed;
        text += jobClass.name + LL("lei");
        // A third name ends its line instead of being padded. Otherwise a name of length 4 is
        // followed by 7 spaces, and one of 11 or more by none, since the maximum keeps the count
        // from going negative.
        if (listed % kTroopsPerLine == 0)
            text += "\n";
        else
            text += std::string(std::max(kTroopColumn - getStringLength(jobClass.name), 0), ' ');
    }
    return text;
}

// Visits the store room first, then each general's weapon, coat and assist item. The visitor gets
// the live pieces, so it may change a piece but must not add to or remove from the goods during
// the walk.
void BackpackStock::forEachEquipment(const std::function<void(HistoryGood&, int holder)>& visit) {
    for (const auto& good : history->goods)
        if (good->isNormalGood()) visit(*good, -1);
    for (HistoryActor* general : history->armyActors())
        for (HistoryGood* worn : {&general->weapon, &general->coat, &general->assist})
            if (worn->isNormalGood()) visit(*worn, general->actorId);
}

// May return `item` itself, so the caller must keep that alive as long as the result. A custom
// picture whose id is not in the table falls back to it.
const GoodAttr& BackpackStock::lookOf(const HistoryGood& good, const GoodAttr& item) {
    const GoodAttr* chosen = good.hasCustomImage ? qvData->dicItem.find(good.imageGoodIndex) : nullptr;
    return chosen ? *chosen : item;
}

void BackpackStock::forEachConsumable(const std::function<void(int id, int count, const GoodAttr& item)>& visit) {
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        // Both ends of the hidden range are left out: 102 and 109 can be listed, 103 and 108
        // cannot.
        if (count < 1 || (id >= kFirstHiddenConsumable && id <= kLastHiddenConsumable)) continue;
        if (const GoodAttr* item = qvData->dicItem.find(id)) visit(id, count, *item);
    }
}

// Expects the piece's own item, not the one from `lookOf`, so that a disguised piece keeps its
// real effects, description and troops.
void BackpackStock::describe(GoodData& data, HistoryGood& good, const GoodAttr& item) {
    data.kindText = good.GetAttributeInfo();
    data.seidText = item.GetSeidInfo(good.GetRealLevel());
    data.infoText = item.info;
    data.troopText = troopsOf(item);
}

int BackpackStock::battleValueOf(const GoodAttr& item) {
    return item.itype != 0 ? item.battle_value : -1;
}

// The lists are emptied here because `loadEquipmentDetailData` only appends; without this a second
// load would double every row.
void BackpackStock::loadEquipmentData() {
    for (auto* list : {&equipAllList, &equipCategory1List, &equipCategory2List, &equipCategory3List}) list->clear();
    forEachEquipment([this](HistoryGood& good, int holder) { loadEquipmentDetailData(good, holder); });
}

void BackpackStock::loadEquipmentDetailData(HistoryGood& good, int holder) {
    // The cast folds the id into 0 to 65535, so -1 would be looked up as 65535. A piece without a
    // row is left out of every list.
    const GoodAttr* item = qvData->dicItemMap.rowOrEmpty(static_cast<uint16_t>(good.GetGoodID()));
    if (!item) return;
    const GoodAttr& look = lookOf(good, *item);

    GoodData data;
    data.iconPath = getItemPath(goodsTexts::itemPicture(look));
    data.kmzValue = battleValueOf(look);
    data.name = good.hasCustomName ? good.customName : good.GetGoodsName(1);
    // Read as a signed 16-bit number, a level of 65535 becomes -1, and like level 0 it leaves the
    // level and experience texts empty.
    if (const int level = static_cast<int16_t>(good.GetGoodLevel()); level > 0) {
        data.amountText = std::to_string(level);
        data.nextExpText = std::to_string(goodsTexts::experienceNeeded(good));
        data.expText = "0";
    }
    // -1 marks the store room and must not reach the hero table as an index.
    if (holder != -1) data.holderName = qvData->dicHero[holder].getActorName();
    data.effectText = effectOf(good);
    if (!data.effectText.empty()) data.effectLabel = LL("shuxing1");
    describe(data, good, *item);

    equipAllList.push_back(data);
    // A piece of another type shows only in the list of all equipment.
    switch (good.GetGoodsType()) {
        case GoodAttr::kWeapon: equipCategory1List.push_back(data); break;
        case GoodAttr::kArmor: equipCategory2List.push_back(data); break;
        case GoodAttr::kAssist: equipCategory3List.push_back(data); break;
        default: break;
    }
}

void BackpackStock::loadPropData() {
    for (auto* list : {&propAllList, &propCategory1List, &propCategory2List}) list->clear();
    forEachConsumable([this](int id, int count, const GoodAttr& item) {
        // A temporary piece made from the id lets a consumable use the same text methods as
        // equipment.
        HistoryGood good(id);

        GoodData data;
        const GoodAttr* known = qvData->dicItemMap.rowOrEmpty(id);
        data.iconPath = getItemPath(known ? goodsTexts::itemPicture(*known) : "");
        data.kmzValue = battleValueOf(item);
        data.name = good.GetGoodsName(1);
        data.amountText = std::to_string(count);
        switch (item.ueid) {
            // A job change has a fixed text. An image change has none and therefore gets no label
            // below either.
            case ItemKind::ChangeJob: data.effectText = LL("zhuanzhi"); break;
            case ItemKind::ChangeImage: break;
            default: data.effectText = effectOf(good); break;
        }
        if (!data.effectText.empty()) data.effectLabel = propEffectLabel(item);
        describe(data, good, item);

        // The category list takes a copy before the row is moved into the full list; the other
        // order would copy an emptied row.
        const bool material = item.ueid == ItemKind::Material || item.ueid == ItemKind::ForgingMaterial;
        (material ? propCategory1List : propCategory2List).push_back(data);
        propAllList.push_back(std::move(data));
    });
}

void BackpackStock::loadCruiosaData() {
    curiosList.clear();
    for (const auto& [id, count] : qvData->specialItemCounts) {
        if (kNoCurios.contains(id)) continue;
        const SpecialItemList* row = qvData->dicSpecialItem.row(id);
        if (!row || count < 1) continue;
        // A count of 1200000 shows as 999999; the consumables' counts are not capped like this.
        curiosList.push_back({.goldId = id,
                              .iconPath = getItemPath(fmt::format("SpecialItem/{}.png", row->imgid)),
                              .name = row->name,
                              .countText = std::to_string(std::min(count, kMostShownCount)),
                              .infoText = row->info});
    }
}

const std::vector<GoodData>& BackpackStock::equipment(int category) const {
    switch (category) {
        case 0: return equipAllList;
        case 1: return equipCategory1List;
        case 2: return equipCategory2List;
        case 3: return equipCategory3List;
        default: return kNoGoods;
    }
}

const std::vector<GoodData>& BackpackStock::props(int category) const {
    switch (category) {
        case 0: return propAllList;
        case 1: return propCategory1List;
        case 2: return propCategory2List;
        default: return kNoGoods;
    }
}
