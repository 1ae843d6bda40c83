/*
 * Holds the rules of buying, selling and wearing goods, apart from any screen. Purchases go
 * through pay, which either takes the whole sum or changes nothing, and hand over the goods
 * afterwards. Sales check again that the goods are held and can be sold, then credit the money and
 * remove them. Money, store room and supplies live in `history`, items and stages in qvData, and
 * switches in modConst, so the functions keep no state between calls. Pieces that are worn pass
 * through slotFor, wornIn and wear, which share one slot numbering.
 */
#include "screens/classic/shop/ShopRules.h"

#include <algorithm>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "core/CheckedFormat.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/goods/GoodsTexts.h"

namespace shop {
namespace {

// Money for one unit of table price: an item priced 10 costs 1000 and brings 750 for each level
// when sold.
constexpr int kMoneyPerPrice = 100, kMoneyPerSoldPrice = 75;
constexpr int kTreasurePrice = 2000;
constexpr int kFirstMaterialLevel = 3;
constexpr int kNoMaterial = 0;  ///< The "sellid" of a type that leaves nothing.
enum Slot { kWeaponSlot, kCoatSlot, kAssistSlot };

// Keeps the order of the places and drops ids that the item table does not have.
std::vector<int> itemsOf(const Table<uint16_t>& places) {
    std::vector<int> ids;
    for (int id : places)
        if (qvData->dicItem.inRange(id)) ids.push_back(id);
    return ids;
}

// The amount is 64 bits wide so that a large count times a price is compared without overflow. The
// cast below cannot cut it, since the amount is by then no more than the money held.
bool pay(int64_t amount) {
    if (amount > history->GetMoney()) return false;
    history->SetMoney(-1, static_cast<int>(-amount));
    return true;
}

/// Leaves the material of the piece's type, and tells of it.
void giveMaterial(const HistoryGood& piece, Sale& sale) {
    const int type = piece.getGoodAttr()->itid;
    // Special pieces and those below level 3 leave no material.
    if (piece.isSpecial() || piece.GetGoodLevel() < kFirstMaterialLevel) return;
    // Assist pieces and the last row of the type table are left out too.
    if (type == GoodAttr::kAssistType || type >= qvData->dicItemType.size() - 1) return;
    const int sellId = qvData->dicItemType[type].sellid;
    sale.typeNamesNoMaterial = sellId == kNoMaterial;
    // `sellid` counts from 1: 5 means item 4, and 0 becomes -1, which is no item.
    const int materialId = sellId - 1;
    if (!qvData->dicItem.inRange(materialId)) return;
    // One more for every two levels above 3: levels 3 and 4 give 1, level 5 gives 2, level 7 gives
    // 3.
    const int count = (piece.GetGoodLevel() - kFirstMaterialLevel) / 2 + 1;
    history->setConsumeGoodNum(materialId, count, 0);
    sale.materialNotice = checkedFormat(LL("dedaodmeis"), count, qvData->dicItem[materialId].name);
}

// Keys sort upwards, so values that should run from high to low are negated, after widening so
// that the lowest int does not overflow. Order::Name goes by item id, not by the text.
std::pair<int64_t, int> sortKey(HistoryGood& piece, Order order) {
    switch (order) {
        case Order::Name: return {piece.GetGoodID(), 0};
        case Order::Property: return {-int64_t{StringToInt(piece.GetEffectInfo())}, 0};
        case Order::Type: return {piece.getGoodAttr()->itid, piece.GetGoodID()};
        case Order::Price: return {-int64_t{listedSellPrice(piece)}, 0};
    }
    return {};
}

}  // namespace

int buyPrice(const GoodAttr& item) {
    return item.price * kMoneyPerPrice;
}

bool canAfford(const GoodAttr& item) {
    return history->GetMoney() >= buyPrice(item);
}

int stockOf(int itemId) {
    const auto matches = [itemId](const HistoryGood& piece) { return piece.GetGoodID() == itemId; };
    int stock = 0;
    for (const auto& piece : history->goods) stock += matches(*piece);
    // Worn pieces count as stock too, at most one for each general.
    for (const HistoryActor* general : history->armyActors())
        stock += matches(general->weapon) || matches(general->coat) || matches(general->assist);
    return stock;
}

std::vector<int> stageEquipment() {
    return itemsOf(qvData->dicGk[history->game_scene].shopEquipment);
}

std::vector<int> stageSupplies() {
    return itemsOf(qvData->dicGk[history->game_scene].shopUseItems);
}

// Empty when the shop goes by army level alone, that is with iTEM_STORE above 0 and IS_GK_SHOP
// off.
std::vector<int> listedEquipment() {
    return modConst->iTEM_STORE <= 0 || modConst->IS_GK_SHOP ? stageEquipment() : std::vector<int>();
}

std::vector<int> equipmentByArmyLevel() {
    // This exit also keeps the division below from meeting a zero.
    if (modConst->iTEM_STORE <= 0) return stageEquipment();
    const int steps = std::max(modConst->MAX_GOOD_STEP, 1);
    // With iTEM_STORE 10, 5 steps and an average level of 35 the step is 3. The loop then takes
    // entries 3, 8, 13 and so on from both lists.
    const int step = std::clamp(history->GetArmyAveLevel() / modConst->iTEM_STORE, 0, steps - 1);
    std::vector<int> ids;
    for (const NumberList* lines : {&qvData->defaultGoodsA, &qvData->defaultGoodsB})
        for (int index = step; index < lines->size(); index += steps) ids.push_back((*lines)[index]);
    if (modConst->IS_GK_SHOP) {
        // The search runs over a copy because `ids` grows inside the loop.
        const std::vector<int> byLevel = ids;
        for (int id : stageEquipment())
            if (std::ranges::find(byLevel, id) == byLevel.end()) ids.push_back(id);
    }
    // Stage items were added last, so they are the first to be cut. A limit of 0 or less leaves an
    // empty list.
    if (std::ssize(ids) > modConst->MAX_SHOP_GOOD_NUM) ids.resize(std::max(modConst->MAX_SHOP_GOOD_NUM, 0));
    return ids;
}

HistoryGood freshPiece(const GoodAttr& item) {
    HistoryGood piece;
    piece.SetGoodID(item.good_id);
    piece.SetGoodPower(item.power);
    piece.SetGoodSpecialPower(item.special_power);
    return piece;
}

HistoryGood pieceToWear(const GoodAttr& item) {
    HistoryGood piece = freshPiece(item);
    // A divisor of 0 turns this off. The level follows actor 0, whoever wears the piece: level 23
    // with divisor 5 gives 4, capped at MAX_GOOD_LEVEL.
    if (const int divisor = modConst->GOOD_LEVELUP_BY_ACTORLEVEL; divisor != 0 && !item.useItem && !item.isAssist())
        piece.SetGoodLevel(std::min(history->actor(0)->GetActorLv() / divisor, modConst->MAX_GOOD_LEVEL));
    return piece;
}

bool buyForStoreRoom(const GoodAttr& item) {
    if (!pay(buyPrice(item))) return false;
    history->addGood(freshPiece(item));
    return true;
}

bool buyAndWear(const GoodAttr& item, HistoryActor& general) {
    if (!pay(buyPrice(item))) return false;
    const int slot = slotFor(item);
    // These calls come before the swap, and wear makes the matching add calls after it, so both
    // must stay on their own side of the change.
    if (slot == kWeaponSlot) history->minusActorWeaponLevelOfSeid(&general);
    if (slot == kCoatSlot) history->minusActorCoatLevelOfSeid(&general);
    HistoryGood& worn = wornIn(general, slot);
    // `worn` refers to the general's own slot, which wear overwrites, so the old piece goes to the
    // store room as a copy first.
    if (worn.isNormalGood()) history->addGood(HistoryGood(&worn));
    wear(general, slot, pieceToWear(item));
    return true;
}

int buySupplies(const GoodAttr& item, int count) {
    // Cut to the free room before paying, so nobody pays for what cannot be held. With room for 4,
    // a wish for 10 buys and charges 4. Too little money gives -1, which callers can tell from 0
    // for no room.
    count = std::max(std::min(count, kMostHeld - history->getConsumeGoodNum(item.good_id)), 0);
    if (!pay(int64_t{count} * buyPrice(item))) return -1;
    if (count > 0) history->setConsumeGoodNum(item.good_id, count, 0);
    return count;
}

bool isVoucher(const GoodAttr& item) {
    return item.ueid == ItemKind::General || item.ueid == ItemKind::General2;
}

bool canSell(const HistoryGood& piece) {
    const GoodAttr* item = piece.getGoodAttr();
    if (!item || item->price == kNeverSoldPrice) return false;
    // A special piece at kPricelessPrice or above can be sold only with EDITION_OPEN_TREASURY on.
    return !piece.isSpecial() || item->price < kPricelessPrice || modConst->EDITION_OPEN_TREASURY;
}

bool canSellSupply(const GoodAttr& item) {
    return item.price != kPricelessPrice && item.price != kNeverSoldPrice && !isVoucher(item);
}

int sellPrice(const HistoryGood& piece) {
    const GoodAttr* item = piece.getGoodAttr();
    if (!item) return 0;
    if (modConst->EDITION_OPEN_TREASURY && item->price >= kPricelessPrice) return kTreasurePrice;
    // Full bars of experience raise the price like extra shares. Price 4 at level 3 with 250
    // experience and 100 needed has 2 full bars: 300 * 3 * 3 = 2700.
    const int fullBars = divideOrZero(piece.GetGoodExp(), goodsTexts::experienceNeeded(piece));
    return supplySellPrice(*item) * piece.GetGoodLevel() * (fullBars + 1);
}

int supplySellPrice(const GoodAttr& item) {
    return item.price * kMoneyPerSoldPrice;
}

std::string buyQuestion(const GoodAttr& item) {
    return checkedFormat(LL("shop_buy_question"), item.name, buyPrice(item));
}

void sayTooLittleMoney() {
    GlobalPrompt::showGlobalPrompt(LL("jinqianbuzu"));
}

std::string sellQuestion(const HistoryGood& piece) {
    return checkedFormat(LL("gaisnengmaid"), qvData->dicItem[piece.GetGoodID()].name, sellPrice(piece));
}

std::string supplySellQuestion(const GoodAttr& item) {
    return checkedFormat(LL("snengmaidyige"), item.name, supplySellPrice(item));
}

Sale sellPiece(const HistoryGood* piece) {
    // Compares addresses without reading the piece, so a pointer to one that has left the store
    // room is turned down before it is dereferenced.
    const bool owned = std::ranges::any_of(history->goods, [piece](const auto& held) { return held.get() == piece; });
    if (!owned || !canSell(*piece)) return {};
    history->SetMoney(-1, sellPrice(*piece));
    Sale sale{.sold = true};
    giveMaterial(*piece, sale);
    // Comes last, because the price and the material are both read from the piece.
    history->removeGood(piece);
    return sale;
}

bool sellSupply(const GoodAttr& item) {
    // Tested again here, since the stock may have changed while a question was open.
    if (!canSellSupply(item) || history->getConsumeGoodNum(item.good_id) < 1) return false;
    history->SetMoney(-1, supplySellPrice(item));
    history->setConsumeGoodNum(item.good_id, -1, 0);
    return true;
}

// Vouchers are listed at their buying price, and this figure is also the key for Order::Price.
int listedSellPrice(const HistoryGood& piece) {
    const GoodAttr& item = qvData->dicItem[piece.GetGoodID()];
    return isVoucher(item) ? buyPrice(item) : sellPrice(piece);
}

void sortPieces(std::vector<HistoryGood*>& pieces, Order order) {
    // Stable, so pieces with equal keys keep their earlier order.
    std::ranges::stable_sort(pieces, {}, [order](HistoryGood* piece) { return sortKey(*piece, order); });
}

// Whatever is neither weapon nor armor goes to the assist slot.
int slotFor(const GoodAttr& item) {
    if (item.goodsType == GoodAttr::kWeapon) return kWeaponSlot;
    return item.goodsType == GoodAttr::kArmor ? kCoatSlot : kAssistSlot;
}

HistoryGood& wornIn(HistoryActor& general, int slot) {
    return slot == kWeaponSlot ? general.weapon : slot == kCoatSlot ? general.coat : general.assist;
}

void wear(HistoryActor& general, int slot, const HistoryGood& piece) {
    // Called while the old piece is still in the slot.
    general.clearTempHP_MP(slot);
    wornIn(general, slot).setGood(&piece);
    if (slot == kWeaponSlot) history->addActorWeaponLevelOfSeid(&general);
    if (slot == kCoatSlot) history->addActorCoatLevelOfSeid(&general);
}

}  // namespace shop
