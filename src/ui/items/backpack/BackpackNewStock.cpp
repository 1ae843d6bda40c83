/*
 * Turns the player's goods into display records for the newer backpack. Equipment is collected,
 * sorted by battle value and then filtered into the list that the page shows; consumables are
 * split into three lists, one per bag page. Curios are handed on to the older stock. Loading again
 * rebuilds the equipment and consumables lists from scratch, so references to their elements do
 * not survive a reload.
 */
#include "ui/items/backpack/BackpackNewStock.h"

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// props() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<GoodData> kNoGoods;

/// The key of the order: an item without a battle value counts 0.
int orderKey(const GoodData& piece) {
    const GoodAttr* item = qvData->dicItem.find(piece.goodId);
    return item && item->itype != 0 ? item->battle_value : 0;
}

/// The ability that a consumable's item type raises names its value; the bits are read in this order.
std::string propEffectLabel(const GoodAttr& item) {
    // The table's last row gets no label either: with 10 rows, types 0 to 8 go on and 9 returns an
    // empty text.
    if (item.itid >= qvData->dicItemType.size() - 1) return "";
    const int bits = qvData->dicItemType[item.itid].itfun;
    // The first bit found wins. An itfun of 6 has bits 2 and 4 set and is labelled "fangyu"; a
    // value with none of the three bits falls through to "shuxing1".
    if (bits & 1) return LL("gongji") + ": ";
    if (bits & 2) return LL("fangyu") + ": ";
    if (bits & 4) return LL("jingshen") + ": ";
    return LL("shuxing1");
}

/// Which of the three kinds a consumable is listed under.
int propKindOf(const GoodAttr& item) {
    switch (item.ueid) {
        case ItemKind::ForgingMaterial: return 1;
        case ItemKind::Material:
        case ItemKind::Bundle:
        case ItemKind::General: return 2;
        default: return 0;
    }
}

}  // namespace

// Merge sort of list[low] to list[high], both ends included. scratch is written from index 0 at
// each level, after both halves are done, so one buffer as long as the whole range serves the
// entire recursion. Descending keys 3, 7, 5 split into 3, 7 and 5; the first half becomes 7, 3,
// and merging gives 7, 5, 3.
void BackpackNewStock::Merge(std::vector<GoodData>& list, int low, int high, std::vector<GoodData>& scratch,
                             bool ascending) {
    if (low >= high) return;
    const int mid = (low + high) / 2;
    Merge(list, low, mid, scratch, ascending);
    Merge(list, mid + 1, high, scratch, ascending);
    int first = low, second = mid + 1, out = 0;
    while (first <= mid && second <= high) {
        const int a = orderKey(list[first]), b = orderKey(list[second]);
        // Both comparisons are strict, so on equal keys the piece from the second half goes first:
        // pieces of equal value end up in the reverse of the order they were collected in.
        const bool takeFirst = ascending ? a < b : a > b;
        scratch[out++] = takeFirst ? list[first++] : list[second++];
    }
    while (first <= mid) scratch[out++] = list[first++];
    while (second <= high) scratch[out++] = list[second++];
    for (int i = 0; i < out; ++i) list[low + i] = std::move(scratch[i]);
}

bool BackpackNewStock::passes(const GoodData& piece, const EquipFilter& filter) {
    const GoodAttr& item = qvData->dicItem[piece.goodId];
    if (filter.quality != kAll && item.quality != filter.quality) return false;
    if (filter.type == kAll) return true;
    // Category ids start at 1 and rows at 0, so type 3 is looked up in row 2. An id without a row
    // lets no piece through.
    const EquipSort* category = qvData->dicZhuangbeiclass.find(filter.type - 1);
    return category && category->itid.contains(static_cast<int>(item.itid));
}

void BackpackNewStock::loadEquipmentData(const EquipFilter& filter) {
    equipAllList.clear();
    equipShowList.clear();
    BackpackStock::forEachEquipment([this](HistoryGood& good, int holder) { loadEquipmentDetailData(good, holder); });
    if (!equipAllList.empty()) {
        std::vector<GoodData> scratch(equipAllList.size());
        Merge(equipAllList, 0, static_cast<int>(equipAllList.size()) - 1, scratch, filter.ascending);
    }
    // Filtering after the sort keeps the shown list in order without sorting it again.
    for (const GoodData& piece : equipAllList)
        if (passes(piece, filter)) equipShowList.push_back(piece);
}

void BackpackNewStock::loadEquipmentDetailData(HistoryGood& good, int wearer) {
    const GoodAttr* item = qvData->dicItemMap.rowOrEmpty(static_cast<int16_t>(good.GetGoodID()));
    if (!item) return;
    // The picture and the battle value come from this look, while the sockets and special effects
    // below come from the item's own record.
    const GoodAttr& look = BackpackStock::lookOf(good, *item);

    GoodData data;
    data.iconPath = BackpackStock::getItemPath(goodsTexts::itemPicture(look));
    data.kmzValue = BackpackStock::battleValueOf(look);
    data.name = good.hasCustomName ? good.customName : good.GetGoodsName(1);
    // At level 0 or below the level and experience texts stay empty, which the page takes as the
    // sign to hide the experience line and to switch the cell's level page.
    if (const int level = static_cast<int16_t>(good.GetGoodLevel()); level > 0) {
        data.amountText = std::to_string(level);
        const auto kind = good.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel;
        data.nextExpText = std::to_string(modConst->getLevelExp(kind, level));
        data.expText = std::to_string(static_cast<int16_t>(good.GetGoodExp()));
    }
    // A wearer of -1 means that nobody wears the piece, and the name stays empty.
    if (wearer != -1) data.holderName = qvData->dicHero[wearer].getActorName();
    data.effectText = good.GetEffectInfo();
    data.effectLabel = LL("shuxing");
    BackpackStock::describe(data, good, *item);
    for (int position = 0; position < item->seid.size(); ++position) data.seidMap[position] = item->seid[position];
    const auto inlaid = good.getGoodsAccessory();
    int* slots[] = {&data.enchantSlot1, &data.enchantSlot2, &data.enchantSlot3, &data.enchantSlot4};
    // Copies at most four slots and stops earlier if the item has fewer. Negative entries become
    // 0, the mark of an empty slot.
    for (size_t slot = 0; slot < inlaid.size() && slot < std::size(slots); ++slot)
        *slots[slot] = std::max<int>(inlaid[slot], 0);
    // These point into the item's record instead of copying it, so the item table must outlive the
    // display data. An empty list becomes null, which spares readers a size check before they take
    // the first entry.
    data.enchantTypes1 = item->Itidnum1.empty() ? nullptr : &item->Itidnum1;
    data.enchantTypes2 = item->Itidnum2.empty() ? nullptr : &item->Itidnum2;
    data.enchantTypes3 = item->Itidnum3.empty() ? nullptr : &item->Itidnum3;
    data.enchantTypes4 = item->Itidnum4.empty() ? nullptr : &item->Itidnum4;
    data.goodId = static_cast<uint16_t>(good.GetGoodID());
    equipAllList.push_back(std::move(data));
}

void BackpackNewStock::loadPropData() {
    for (auto& list : propLists) list.clear();
    BackpackStock::forEachConsumable([this](int id, int count, const GoodAttr& item) {
        HistoryGood good(id);

        GoodData data;
        const GoodAttr* known = qvData->dicItemMap.rowOrEmpty(good.GetGoodID());
        data.iconPath = BackpackStock::getItemPath(known ? goodsTexts::itemPicture(*known) : "");
        data.kmzValue = BackpackStock::battleValueOf(item);
        data.name = good.GetGoodsName(1);
        data.amountText = std::to_string(count);
        switch (item.ueid) {
            case ItemKind::ChangeJob: data.effectText = LL("zhuanzhi"); break;
            case ItemKind::ChangeImage: break;
            default: data.effectText = good.GetEffectInfo(); break;
        }
        // "---" counts as no effect. Once it is cleared, the label is left empty too, just as for
        // the ChangeImage kind, which sets no text.
        if (data.effectText == "---") data.effectText.clear();
        if (!data.effectText.empty()) data.effectLabel = propEffectLabel(item);
        BackpackStock::describe(data, good, item);
        propLists[propKindOf(item)].push_back(std::move(data));
    });
}

void BackpackNewStock::loadCruiosaData() {
    older.loadCruiosaData();
}

const std::vector<GoodData>& BackpackNewStock::props(int page) const {
    // Page kFirstPropPage is kind 0 and the next two are kinds 1 and 2, as numbered by
    // propKindOf(). A page before or after these gets the empty list.
    const int kind = page - kFirstPropPage;
    return kind >= 0 && kind < kPropKinds ? propLists[kind] : kNoGoods;
}
