/*
 * Decides what the store shows, what it costs and what a purchase does to the playthrough. Two
 * counts drive most of it: the ledger's pay times, which belong to the account, and
 * `m_ownXianRenGoods` in `history`, which belongs to the playthrough; their difference is what can
 * still be collected. The list functions filter the catalogue and the gifts by these counts. The
 * record functions move the counts on once goods are handed over, while `buyInSecretShop` works on
 * the playthrough's money alone.
 */
#include "screens/classic/store/StoreRules.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "core/CheckedFormat.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/GiftCompletions.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "screens/classic/generals/RenameLayer.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace store {
namespace {

constexpr int kMoneyPerPriceUnit = 100, kTopLevelPriceFactor = 6, kFenPerYuan = 100;
constexpr int kMostHeld = 65535;
constexpr int kPackContentKey = 20000;  ///< Added to the gold id of what came in a rookie pack.
constexpr int kTaskGainGoods = 5;
constexpr int kAddDelta = -1;
enum StageRule { kFromStage = 1, kOnlyAtStages = 2 };
enum WornSlot { kWeaponSlot, kCoatSlot, kAssistSlot };

// An id with no entry counts as 0. It is looked up with `find`, so that asking adds no entry to
// the map.
int receiveCounter(int goldId) {
    const auto found = history->m_ownXianRenGoods.find(goldId);
    return found == history->m_ownXianRenGoods.end() ? 0 : found->second;
}

void recordPackContents(const RookiePack& pack, bool save) {
    for (const int goldId : pack.items_buy_id) ledger().AddPayTimes(goldId + kPackContentKey, save, 0);
}

// A pay count above 1 is brought back to 1, and the contents of the matching packs are entered in
// the ledger at that moment. A count of 3 thus becomes 1 and gives `Received`; the next call finds
// 1 and enters nothing more. A count of 0 gives `Buy`.
OfferState settleRookiePack(const QvGoodItem& goods) {
    if (ledger().GetPayTimes(goods.id) > 1) {
        ledger().SetPayTimes(goods.id, 1);
        for (const RookiePack& pack : qvData->dicRookiePack)
            if (pack.good_id == goods.goodIndex) recordPackContents(pack, true);
    }
    return ledger().GetPayTimes(goods.id) == 1 ? OfferState::Received : OfferState::Buy;
}

// The level climbs within a step and starts again at the next one. With a class size of 20 and a
// default level of 5, a general of level 47 is in step 2 with 7 left over, so he gets 7 / 5 + 1 =
// 2. Only a step beyond `lastStep` gives the highest level; `lastStep` itself is still calculated.
int defaultEquipmentLevel(int generalLevel, int lastStep) {
    const int step = divideOrZero(generalLevel, modConst->NEW_EQUIPMENT_CLASS);
    if (step > lastStep) return static_cast<int8_t>(modConst->MAX_GOOD_LEVEL);
    const int withinStep = generalLevel - step * modConst->NEW_EQUIPMENT_CLASS;
    return static_cast<int8_t>(divideOrZero(withinStep, modConst->NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL) + 1);
}

}  // namespace

// The gold mall table wins over the secret shop flag when both are set.
MallMode mallMode() {
    if (modConst->hasGoldMallTable) return MallMode::GoldMall;
    return modConst->SECRET_SHOP_ENABLE ? MallMode::SecretShop : MallMode::LevelGifts;
}

// Loads the account's purchases on first use. The later calls return the same object, so changes
// made through the reference are seen by every caller.
QvAccountBuy& ledger() {
    if (!qvData->accountBuy) qvData->getQvAccountBuy();
    return *qvData->accountBuy;
}

const QvGoodCharge& catalogue() {
    if (!qvData->gamePay) qvData->getQvGamePay();
    return *qvData->gamePay->getGoodCharge();
}

// The entries point into `history` and own nothing, so the list must be built again once goods
// leave the bag or the army changes.
std::vector<HeldEquipment> heldEquipment() {
    std::vector<HeldEquipment> held;
    const auto add = [&](HistoryGood* good, int holder) {
        if (good->isNormalGood()) held.push_back({good, holder});
    };
    for (const auto& good : history->goods) add(good.get(), kNoHolder);
    for (HistoryActor* general : history->armyActors())
        for (HistoryGood* worn : {&general->weapon, &general->coat, &general->assist}) add(worn, general->actorId);
    return held;
}

std::vector<const ExGiftAttr*> openGifts() {
    std::vector<const ExGiftAttr*> open;
    for (const ExGiftAttr& gift : ledger().exchangeGifts()) {
        const int id = gift.giftID;
        const int used = receiveCounter(id) == 0 ? 0 : KQDa::getGoodReceiveBeforeNum(id);
        // Gold belongs to the account, so a new playthrough does not get it again.
        const bool goldTaken = ledger().IsGoldExGift(id) && ledger().GetExGiftUsed(id);
        // A gift granted whose word has not yet reached the service is the account's already.
        if (ledger().GetExGiftTimes(id) > used && !goldTaken && !gift_completions::waits(id)) open.push_back(&gift);
    }
    return open;
}

std::vector<PaidOffer> paidOffers() {
    std::vector<PaidOffer> offers;
    for (const QvGoodItem& goods : catalogue().items) {
        const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
        if (goods.isFree() || !item || buyCaption(goods).empty()) continue;

        int pending = GetGoodsReceiveNum(goods.id);
        // Gold is counted by the ledger alone, not by the playthrough, and has nothing pending
        // while transaction orders are off.
        if (item->ueid == ItemKind::Gold) pending = funConst->OpenTransactionOrder ? ledger().GetYBTimes(goods.id) : 0;
        const bool bought = ledger().isBuy(goods.id);
        // Goods taken off display stay listed as long as a paid one waits to be collected;
        // otherwise the player could not reach it.
        if (!goods.is_display && !(bought && pending > 0)) continue;

        OfferState state = OfferState::Buy;
        // The order matters: a rookie pack is judged by its pay count even when something is
        // pending. Goods that may be bought again fall through to `Buy` once nothing is pending.
        if (bought && item->ueid == kRookiePackKind)
            state = settleRookiePack(goods);
        else if (bought && pending > 0)
            state = OfferState::Receive;
        else if (bought && !goods.rebuy)
            state = OfferState::Received;
        offers.push_back({&goods, state, pending});
    }
    return offers;
}

// Free goods marked for the secret shop are left out only while that shop is enabled, so they
// appear here when it is not.
bool isLevelGift(const QvGoodItem& goods) {
    const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
    if (!goods.isFree() || !item || (modConst->SECRET_SHOP_ENABLE && goods.in_secret_shop)) return false;
    return item->ueid != ItemKind::AllTreasures2 || qvData->isStageClear();
}

bool isInSecretShop(const QvGoodItem& goods) {
    const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
    if (!goods.in_secret_shop || !item) return false;
    // `power` numbers generals from 1 and the army from 0, hence the subtraction. A general
    // already in the army is no longer for sale.
    return !ItemKind::isGeneral(item->ueid) || !history->army.contains(item->power - 1);
}

bool isInGoldMall(const GoldMall& goods) {
    if (!qvData->dicItem.find(goods.good_id) || !getGkGoldMallgood(goods)) return false;
    // Anything still to be collected is shown whatever `display` and `rebuy` say, but the item row
    // and the stage rule above must hold first.
    if (GetGoodsReceiveNum(goods.gold_id) > 0) return true;
    return goods.display != 0 && (goods.rebuy != 0 || !ledger().isBuy(goods.gold_id));
}

// The first number picks the rule and the rest are stages, counted from 1. {1, 5} opens the goods
// from stage 5, when `game_scene` is 4; {2, 3, 7} opens them at stages 3 and 7 alone. Fewer than
// two numbers, or another first number, sets no limit.
bool getGkGoldMallgood(const GoldMall& goods) {
    const std::vector<int>& rule = goods.gk_id.rows();
    const int stage = history->game_scene + 1;
    if (rule.size() <= 1) return true;
    if (rule[0] == kFromStage) return rule[1] <= stage;
    return rule[0] != kOnlyAtStages || std::find(rule.begin() + 1, rule.end(), stage) != rule.end();
}

const GoldMall* findMallGoods(int goldId) {
    for (const GoldMall& goods : qvData->dicGoldMall)
        if (goods.gold_id == goldId) return &goods;
    return nullptr;
}

int secretShopUnitPrice(int index) {
    const QvGoodItem* goods = catalogue().getGoodItem(index);
    const GoodAttr* item = goods ? qvData->dicItem.find(goods->goodIndex) : nullptr;
    if (!item) return 0;
    // Goods at the item's top level cost six times as much, unless that level is below 2. With a
    // price of 30 and `level_max` 3, level 3 costs 180 units and level 2 costs 30.
    return goods->level < 2 || goods->level < item->level_max ? item->price : item->price * kTopLevelPriceFactor;
}

int secretShopCost(int index) {
    return secretShopUnitPrice(index) * kMoneyPerPriceUnit;
}

// Reads `gamePay` directly, so `catalogue()` must have run before; `paidOffers` does that by
// looping over it. A charge of 1205 fen is shown as 12.05, the padding keeping the zero.
std::string buyCaption(const QvGoodItem& goods) {
    const QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(goods.charge_id);
    if (!charge) return {};
    if (!goods.priceToDisplay.empty() && modConst->IS_IOS_BILLING && qvData->storePricesLoaded &&
        !modConst->OPEN_IOS_ZHIFUBAO)
        return goods.priceToDisplay + " " + LL("goumai");
    return checkedFormat(LL("sgoumai"),
                         fmt::format("{}.{:02}", charge->price / kFenPerYuan, charge->price % kFenPerYuan));
}

int GetGoodsReceiveNum(int goldId) {
    return ledger().GetPayTimes(goldId) - receiveCounter(goldId);
}

void SaveGoodsReceiveNum(int goldId) {
    KQDa::SaveGoodsReceiveNum(goldId, 1);
}

bool hasOwnXianRenGoods(int goldId) {
    return receiveCounter(goldId) > 0;
}

void grant(int item, int num, int level, GoodsGrant extras) {
    const GoodAttr attr = qvData->dicItem[item];
    const int general = attr.power - 1;
    // Must be read before the effect runs, as only the change from absent to present tells that
    // the general has just joined.
    const bool wasInArmy = history->army.contains(general);
    KQDa::GenerateGoodsEffect(item, num, level, extras);

    if (attr.ueid == ItemKind::General && modConst->EDITION_BUST_PORTRAITS && !wasInArmy &&
        history->army.contains(general))
        BuyActorCustomDefaultGood(general, modConst->MAX_GOOD_STEP);
    // This name table is keyed by `power` as it stands, without the subtraction used for the army.
    if (attr.ueid == ItemKind::General2 && history->FindCustomName(attr.power) == -1)
        if (RenameLayer* naming = RenameLayer::create()) naming->setActorId(attr.power, 0);
}

void BuyActorCustomDefaultGood(int general, int lastStep) {
    HistoryActor* actor = history->actor(general);
    if (!actor) return;
    for (const ActorDispatchLimit& outfit : qvData->dicDispatchLimit) {
        if (outfit.hid != general) continue;
        const int level = defaultEquipmentLevel(actor->GetActorLv(), lastStep);

        // The subtraction is given only the actor, so it has to run while he still wears the old
        // weapon, and the addition after `init` has put on the new one. The coat below keeps the
        // same order. Table ids count from 1, `init` from 0.
        if (outfit.weapon_id > 0) history->minusActorWeaponLevelOfSeid(actor);
        actor->clearTempHP_MP(kWeaponSlot);
        actor->weapon.init(outfit.weapon_id - 1, level);
        history->addActorWeaponLevelOfSeid(actor);

        if (outfit.coat_id > 0) history->minusActorCoatLevelOfSeid(actor);
        actor->clearTempHP_MP(kCoatSlot);
        actor->coat.init(outfit.coat_id - 1, level);
        history->addActorCoatLevelOfSeid(actor);

        if (outfit.assist_id > 0) actor->clearTempHP_MP(kAssistSlot);
        actor->assist.init(outfit.assist_id - 1, 1);
        actor->UpdataGoodEffect(1);
    }
}

void reportReceipt(int item, int goldId, int num, int counterBefore, const std::string& reason) {
    qvData->saveTaskProgressByType(kTaskGainGoods, item, num, 0, true);
    KQDa::reportGoodsReceived(item, goldId, num, counterBefore, reason, true);
}

void recordReceipt(int item, int goldId, int num, const std::string& reason) {
    // Read before the receipt is saved, so that the report carries the count as it was.
    const int before = KQDa::getGoodReceiveBeforeNum(goldId);
    SaveGoodsReceiveNum(goldId);
    reportReceipt(item, goldId, num, before, reason);
}

void recordRookiePack(const QvGoodItem& goods) {
    for (const RookiePack& pack : qvData->dicRookiePack) {
        if (pack.good_id != goods.goodIndex) continue;
        ledger().AddPayTimes(goods.id, false, 0);
        recordPackContents(pack, false);
    }
    // The entries above are added without saving, and this one save covers the pack and its
    // contents together.
    ledger().SavePayRecord(true);
}

void buyInSecretShop(int index, int count) {
    const QvGoodItem* goods = catalogue().getGoodItem(index);
    if (!goods || !isInSecretShop(*goods)) return;
    const GoodAttr& item = qvData->dicItem[goods->goodIndex];
    const bool isGeneral = ItemKind::isGeneral(item.ueid);
    if (isGeneral)
        count = 1;
    else if (item.useItem)
        count = std::min(count, kMostHeld - history->getConsumeGoodNum(goods->goodIndex));
    // Worked out in 64 bits, because a large count times the price can exceed an `int`.
    const int64_t cost = int64_t{secretShopCost(index)} * count;
    if (count <= 0 || cost > history->GetMoney()) return;

    if (isGeneral)
        grant(goods->goodIndex, goods->num, goods->level);
    else if (item.useItem)
        history->setConsumeGoodNum(goods->goodIndex, count, 0);
    else
        for (int i = 0; i < count; ++i) history->addGood(HistoryGood(goods->goodIndex, std::max(goods->level, 1)));
    history->SetMoney(kAddDelta, static_cast<int>(-cost));
}

// The digits 03151230 are reversed to 03215130 and read as 3215130; an account id whose part after
// the first two characters is 1001 turns that into 3214579. The `std::min` calls matter for short
// input, since `substr` throws when it starts past the end.
std::string serviceCodeOf(const std::string& time, const std::string& accountId) {
    constexpr size_t kYearDigits = 4, kMonthToMinuteDigits = 8, kAccountPrefix = 2;
    std::string minute = time.substr(std::min(kYearDigits, time.size()), kMonthToMinuteDigits);
    std::ranges::reverse(minute);
    return std::to_string(StringToInt(minute) ^
                          StringToInt(accountId.substr(std::min(kAccountPrefix, accountId.size()))));
}

}  // namespace store
