// Saves of the predecessor game name goods, effects and skins by its ids.

#include "data/ChessData.h"
#include "data/tables/TableRow.h"

using namespace tables;

namespace {

// Adds to the map without emptying it, and a later row replaces an earlier one with the same old
// id. The offset shifts both sides alike: with -1, a row pairing 5 with 9 is stored as 4 to 8.
// False means the file could not be read.
bool loadIdMap(std::map<int, int>& map, const char* path, const std::string& key, int offset = 0) {
    const TableFile file(path);
    for (const TableRow& row : file) map[row.number(key + "_old") + offset] = row.number(key + "_new") + offset;
    return static_cast<bool>(file);
}

bool isConsumableType(int type) {
    return type == GoodAttr::kSupplyType || type == GoodAttr::kMaterialType ||
           (type >= GoodAttr::kFirstInlayType && type <= GoodAttr::kLastInlayType);
}

// Keys are the places in the list, since the map's size grows by one with each entry: {7, 3, 4}
// becomes 0 to 7, 1 to 3, 2 to 4.
std::map<int, int16_t> byPosition(std::initializer_list<int> values) {
    std::map<int, int16_t> map;
    for (const int value : values) map.emplace(map.size(), static_cast<int16_t>(value));
    return map;
}

}  // namespace

// The maps are emptied here because the loaders below only add to them.
void ChessData::getAssetMap() {
    goldIdMap.clear();
    itemIdMap.clear();
    seidIdMap.clear();
    assetNameMap.clear();
    skinIdMapA.clear();
    skinIdMapB.clear();
    assetSpecialFirstId = assetSpecialLastId = -1;

    getAssetGoldMap();
    getAssetItemMap();
    getAssetSeidMap();
    getAssetSkinMap();
    for (const TableRow& row : TableFile("jsonMap/item.json")) {
        if (!isConsumableType(row.number("itid"))) continue;
        // Follows file order, not size: the last id is that of the last matching row, and the
        // first stays with the first match because -1 marks it as unset.
        assetSpecialLastId = row.number("good_id") - 1;
        if (assetSpecialFirstId < 0) assetSpecialFirstId = assetSpecialLastId;
    }
    for (const TableRow& row : TableFile("jsonMap/ulist.json")) assetNameMap[row.text("token")] = 1;
}

void ChessData::getAssetGoldMap() {
    // The second file is read only if the first one was, and its pairs win where both name the
    // same old id.
    if (loadIdMap(goldIdMap, "jsonMap/gold_mall_map.json", "gold_id"))
        loadIdMap(goldIdMap, "jsonMap/good_charge_map.json", "good_charge");
}

void ChessData::getAssetItemMap() {
    loadIdMap(itemIdMap, "jsonMap/item_map.json", "good_id", -1);
}

void ChessData::getAssetSeidMap() {
    loadIdMap(seidIdMap, "jsonMap/seid_map.json", "seid");
}

void ChessData::getAssetSkinMap() {
    for (const TableRow& row : TableFile("jsonMap/skin_map.json")) {
        const NumberList skin = getCommonMap(row.text("skin_good_new"));
        // The key is the text as written, so it must be spelled as `dealAssetSkinMap` builds it,
        // such as "3&1&20". Only the third number is shifted down by one.
        skinIdMapA[row.text("skin_good_old")] = byPosition({skin[0], skin[1], skin[2] - 1});
        skinIdMapB[fmt::format("{}&{}", skin[0], skin[1])] = byPosition({skin[0], skin[1]});
    }
}

// An id without an entry, or a type without a map, comes back unchanged. Goods are looked up by
// the id less one, as `getAssetItemMap` stores them.
int ChessData::dealAssetMap(DataDealType type, int id) const {
    const auto converted = [&](const std::map<int, int>& map) { return map.contains(id) ? map.at(id) : id; };
    switch (type) {
        case DealGoldId: return converted(goldIdMap);
        case DealGoodId: return converted(itemIdMap);
        case DealSeid: return converted(seidIdMap);
    }
    return id;
}

std::map<int, int16_t> ChessData::dealAssetSkinMap(DataDealType, int first, int last, int good) const {
    const auto& skins = good == -1 ? skinIdMapB : skinIdMapA;
    const auto found =
        skins.find(good == -1 ? fmt::format("{}&{}", first, last) : fmt::format("{}&{}&{}", first, last, good));
    return found != skins.end() ? found->second : byPosition({first, last, good});
}
