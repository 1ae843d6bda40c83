/*
 * Loads what the shops sell: the main goods list, the numbered lists, the shops with their own
 * goods and filters, discount offers and exchanges. Goods rows share one reader, which takes more
 * keys for the richer kinds of file. Shops are nested: getDicMallClass creates a shop and calls
 * getDicMall for its goods, and getDicMallFilterClass later adds filters to shops that exist.
 * goldMallById points into the goods that the shops own, so whatever removes or replaces goods
 * must also take care of that index.
 */
#include <algorithm>

#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/Columns.h"
#include "platform/engine/system/Log.h"

using namespace tables;

namespace {

constexpr int kMainShop = 1;

/// Each kind of goods file knows the keys of the one before it, and some more.
enum class GoodsFile { OneOrTwo, Additional, Shop };

// The kinds are compared by rank, so the order of GoodsFile's values matters: Additional takes the
// first two groups of keys and Shop all three. Fields of a group that isn't read keep their
// defaults.
GoldMall readGoods(const TableRow& row, GoodsFile kind) {
    using R = GoldMall;
    R goods = makeRecord<R>(row, {{"gold_id", &R::gold_id},
                                  {"good_id", &R::good_id, kMinusOne},
                                  {"num", &R::num},
                                  {"level", &R::level},
                                  {"price", &R::price},
                                  {"display", &R::display, kIfInteger},
                                  {"buy_times", &R::buy_times, kIfInteger},
                                  {"refresh", &R::refresh, kIfInteger},
                                  {"rebuy", &R::rebuy, kIfInteger},
                                  {"hotsell", &R::hotsell, kIfInteger},
                                  {"gk_id", &R::gk_id}});
    if (kind >= GoodsFile::Additional)
        fill(goods, row,
             {{"class", &R::classIds, kIdList}, {"tips", &R::tips, kParagraph}, {"promotion", &R::promotion}});
    if (kind >= GoodsFile::Shop)
        fill(goods, row,
             {{"object_id", &R::object_id},
              {"vip_open", &R::vip_open, kIfInteger},
              {"index", &R::index, kIfInteger},
              {"name", &R::name},
              {"oncebuymax", &R::oncebuymax, kOptional}});
    return goods;
}

bool loadGoods(Table<GoldMall>& table, const std::string& path, GoodsFile kind) {
    const TableFile file(path);
    // False means only that the file couldn't be read, and the table is then untouched. A readable
    // file without rows clears the table and gives true.
    if (!file) return false;
    table.clear();
    for (const TableRow& row : file) table.push_back(readGoods(row, kind));
    return true;
}

/// Ids with the "index" that they had when first seen.
class DisplayOrder {
public:
    // Doesn't look for repeats, so callers add an id only the first time they meet it; otherwise
    // it would be listed twice.
    void add(const TableRow& row, int id) { places_.emplace_back(row.number("index"), id); }

    std::vector<int> sortedIds() {
        // Pairs compare by index first and by id second, so equal indexes still give a fixed
        // order. Index and id pairs (2, 7), (1, 9), (2, 3) come out as 9, 3, 7.
        std::sort(places_.begin(), places_.end());
        std::vector<int> ids;
        for (const auto& [index, id] : places_) ids.push_back(id);
        return ids;
    }

private:
    std::vector<std::pair<int, int>> places_;
};

}  // namespace

void ChessData::getDicGoldMall() {
    // An empty file sets the flag to false, while an unreadable one leaves both the table and the
    // flag alone.
    if (loadGoods(dicGoldMall, "json/dic_goldMall.json", GoodsFile::Shop))
        modConst->hasGoldMallTable = !dicGoldMall.empty();
}

void ChessData::getDicGoldMall1() {
    loadGoods(dicGoldMallOne, "json/dic_goldMall_one.json", GoodsFile::OneOrTwo);
}

void ChessData::getDicGoldMall2() {
    loadGoods(dicGoldMallTwo, "json/dic_goldMall_two.json", GoodsFile::OneOrTwo);
}

void ChessData::getDicGoldMallAdditional() {
    goldMallAdditional.clear();
    // The files are numbered without gaps from 1, and the first one that can't be read ends the
    // search. If 1, 2 and 4 exist, 4 is not loaded.
    for (int number = 1;; ++number) {
        GoldMallAdditional list;
        if (!loadGoods(list.rows, fmt::format("json/dic_goldMall_{}.json", number), GoodsFile::Additional)) return;
        // Logged before the move below, which takes the rows out of the list.
        engine::log::debug("additional mall {} has {} goods", number, list.rows.size());
        goldMallAdditional.push_back(std::move(list));
    }
}

void ChessData::getDicMallClass() {
    using R = MallClass;
    goldMallClassIds.clear();
    dicGoldMallClass.clear();
    // Cleared together with the shops, since its pointers lead to goods that the shops owned.
    goldMallById.clear();
    DisplayOrder order;
    for (const TableRow& row : TableFile("json/dic_goldMall_class.json")) {
        const int shopId = row.number("shop_id");
        // Has to be asked before the fill below, because the access there creates the shop. A
        // repeated shop keeps the place of its first row, though its other values come from the
        // last.
        if (!dicGoldMallClass.contains(shopId)) order.add(row, shopId);
        fill(dicGoldMallClass[shopId], row,
             {{"gold_id", &R::gold_id},
              {"index", &R::index},
              {"vip_open", &R::vip_open},
              {"vip_free", &R::vip_free},
              {"name", &R::name}});
        // Comes after the fill because getDicMall gives up on a shop that isn't in the table yet.
        getDicMall(shopId, row.text("json_name"));
    }
    goldMallClassIds = order.sortedIds();
}

void ChessData::getDicMall(int shopId, const std::string& jsonName) {
    MallClass* shop = dicGoldMallClass.row(shopId);
    if (!shop) return;
    // Another shop may have taken the gold id over since.
    const auto withdraw = [&](const GoldMall& goods) {
        // Compares addresses, not ids: if another shop's goods now answer to this gold id, their
        // entry must stay.
        if (goldMallById.rowOrEmpty(goods.gold_id) == &goods) goldMallById.erase(goods.gold_id);
    };
    // Must happen before the clear, or goldMallById would keep pointers to goods that no longer
    // exist.
    for (const auto& [objectId, goods] : shop->goods) withdraw(goods);
    shop->goods.clear();

    DisplayOrder order;
    for (const TableRow& row : TableFile(fmt::format("json/{}.json", jsonName))) {
        const int objectId = row.number("object_id");
        if (const GoldMall* earlier = shop->goods.row(objectId)) {
            // The new row may carry another gold id. Without this, the old gold id would go on
            // leading to the same place, which now holds different goods. The object keeps its
            // first position in the order.
            withdraw(*earlier);
        } else {
            order.add(row, objectId);
        }
        GoldMall& goods = shop->goods[objectId] = readGoods(row, GoodsFile::Shop);
        // Stores an address inside shop->goods, which therefore must not move its elements as it
        // grows. If two rows share a gold id, the one read last is found.
        goldMallById[goods.gold_id] = &goods;
    }
    shop->goodsOrder = order.sortedIds();
}

void ChessData::getDicMallFilterClass() {
    using R = MallFilterClass;
    // Rows of several shops may be mixed in the file, so each shop collects its own order until
    // all rows are read.
    std::map<int, DisplayOrder> orders;
    for (const TableRow& row : TableFile("json/dic_filter_class.json")) {
        const int shopId = row.number("shop_id"), listId = row.number("list_id");
        MallClass* shop = dicGoldMallClass.row(shopId);
        if (!shop) continue;
        if (!shop->filters.contains(listId)) orders[shopId].add(row, listId);
        fill(shop->filters[listId], row, {{"index", &R::index}, {"name", &R::name}});
    }
    for (auto& [shopId, order] : orders) dicGoldMallClass[shopId].filterOrder = order.sortedIds();
}

void ChessData::getDicGoldMallFilter() {
    const TableFile file("json/dic_filter.json");
    if (!file) return;
    using R = GoldMallFilter;
    dicFilter.clear();
    for (const TableRow& row : file) {
        // A row that names no shop belongs to the main one.
        const int shopId = row.has("shop_id") ? row.number("shop_id") : kMainShop;
        dicFilter[shopId].push_back(
            makeRecord<R>(row, {{"list", &R::list}, {"id", &R::id}, {"type", &R::type}, {"name", &R::name}}));
    }
    // Counts the main shop's filters only, whatever the other shops have.
    dicFilterNum = dicFilter.rowOrEmpty(kMainShop).size();
}

void ChessData::getDiscountShopMall() {
    using R = DiscountShopMall;
    load(discountShopMall, "json/DiscountShopMall.json",
         {{"itemID", &R::itemID},
          {"gold_id", &R::gold_id},
          {"good_id", &R::good_id, kMinusOne},
          {"name", &R::name, kName},
          {"maxNum", &R::maxNum},
          {"oldCost", &R::oldCost},
          {"discountCost", &R::discountCost},
          {"num", &R::num},
          {"level", &R::level}});
    // Rebuilt after each load because it points into discountShopMall, whose rows may have been
    // replaced. Adding rows to that table later could leave these pointers behind. Of several
    // offers with one itemID, the last is found.
    discountShopMallMap.clear();
    for (R& offer : discountShopMall) discountShopMallMap[offer.itemID] = &offer;
}

void ChessData::getDicMeritorious() {
    using R = MeritoriousService;
    load(dicMeritorious, "json/dic_meritorious.json",
         {{"mer_id", &R::mer_id},
          {"good_id", &R::good_id, kMinusOne},
          {"get_num", &R::get_num},
          {"price", &R::price},
          {"scheme", &R::scheme},
          {"level", &R::level}},
         [](R& exchange, const TableRow& row) {
             const std::string position = row.text("position");
             // The cell holds both numbers: "120,45" gives X 120 and Y 45. Reading X from the
             // whole text relies on the conversion ending at the comma. Without a comma, Y keeps
             // its default.
             exchange.positionX = StringToInt(position);
             const size_t comma = position.find(',');
             if (comma != std::string::npos) exchange.positionY = StringToInt(position.substr(comma + 1));
         });
}
