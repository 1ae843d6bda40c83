#include <algorithm>
#include <set>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryGood.h"

namespace {

constexpr int kTreasurePrice = 255;
constexpr int kLevelOfTheArmy = -1;  ///< Lets the item work out its own level.
constexpr int kAdd = -1;             ///< Makes a masked counter add its delta.
constexpr int kLastLedgerGoldId = GoldId::kGold;

std::set<int>& itemNumErrorReported() {
    struct Held {
        std::set<int> value;
    };
    return engine::immortal<Held>().value;
}

void addInstance(const GoodAttr& item, int level) {
    history->addGoodInFront(HistoryGood(item.good_id, level));
}

void addItem(const GoodAttr& item, int count, int level) {
    if (!item.useItem) return addInstance(item, level);
    // A delta of 0 would set the count instead.
    if (count != 0) history->setConsumeGoodNum(item.good_id, count, 0);
}

template <class Predicate>
void addEvery(int level, Predicate matches) {
    for (const GoodAttr& item : qvData->dicItem)
        if (matches(item)) addInstance(item, level);
}

void addTreasuresOfKind(GoodAttr::Kind kind) {
    addEvery(kLevelOfTheArmy,
             [kind](const GoodAttr& item) { return item.price >= kTreasurePrice && item.goodsType == kind; });
}

bool isPlainTreasure(const GoodAttr& item) {
    return item.price == kTreasurePrice && !item.useItem;
}

bool isVariantTreasure(const GoodAttr& item) {
    return item.price > kTreasurePrice && !item.useItem && item.ueid != ItemKind::General &&
           item.ueid != ItemKind::General2;
}

void buyRounds(const GoodAttr& item) {
    if (item.seid[0] == 0) return;
    for (const int round : qvData->dicSeid.rowOrEmpty(item.seid[0]).special_effe) history->AddBuyRound(round);
}

/// A bundle's first special effect lists a count and then the item numbers of its content.
template <class Visit>
void forEachInBundle(const GoodAttr& bundle, Visit visit) {
    if (bundle.ueid != ItemKind::Bundle || bundle.seid[0] == 0) return;
    const NumberList& values = qvData->dicSeid.rowOrEmpty(bundle.seid[0]).special_effe;
    for (int i = 1; i < values.size(); ++i)
        if (const GoodAttr* item = qvData->dicItem.find(values[i] - 1)) visit(*item, values[0]);
}

int& counterOf(int goldId) {
    int& counter = history->m_ownXianRenGoods[goldId];
    return counter = std::max(counter, 0);
}

}  // namespace

void KQDa::GenerateGoodsEffect(int goodIndex, int num, int level, GoodsGrant extras) {
    const GoodAttr* item = qvData->dicItem.find(goodIndex);
    if (!item) return engine::log::warn("cannot grant item {}: it is not in the item table", goodIndex + 1);

    switch (item->ueid) {
        case ItemKind::Money: return history->SetMoney(kAdd, num);
        case ItemKind::Gold: return addGold(num);
        case ItemKind::AllTreasures:
        case ItemKind::AllTreasures2:
            return addEvery(kLevelOfTheArmy, modConst->EDITION_VARIANT_RULES ? isVariantTreasure : isPlainTreasure);
        case ItemKind::MaxLevelTreasures: return addEvery(modConst->MAX_SPECIAL_GOOD_LEVEL, isPlainTreasure);
        case ItemKind::AllTreasureWeapons: return addTreasuresOfKind(GoodAttr::kWeapon);
        case ItemKind::AllTreasureArmors: return addTreasuresOfKind(GoodAttr::kArmor);
        case ItemKind::AllTreasureAssists: return addTreasuresOfKind(GoodAttr::kAssist);
        case ItemKind::Bundle:
            return forEachInBundle(*item, [&](const GoodAttr& content, int count) {
                if (content.ueid != ItemKind::Gold)
                    addItem(content, count, item->sell_level != 0 ? item->sell_level : level);
            });
        case ItemKind::BoughtRounds:
            if (!extras.buysRounds) return addItem(*item, num, level);
            return buyRounds(*item);
        case ItemKind::General2:
            if (extras.secondGeneralAsGoods) return addItem(*item, num, level);
            [[fallthrough]];
        case ItemKind::General:
            if (modConst->BUY_ACTOR_CONFIG_BY_JSON) history->actor_join_flag = true;
            history->DealActorJoin(item->power - 1, level, false);
            return;
        default: return addItem(*item, num, level);
    }
}

void KQDa::GenerateLocksEffect(int goodIndex) {
    forEachInBundle(qvData->dicItem[goodIndex], [](const GoodAttr& content, int count) {
        if (content.ueid == ItemKind::Gold) addGold(content.power * count);
    });
}

void KQDa::addGold(int amount) {
    history->SetGold(kAdd, amount);
    if (qvData->accountBuy) qvData->accountBuy->SetGoldNum(history->GetGold(), true);
    history->var(Var::GoldMirror) = history->GetGold();
}

void KQDa::getGoodsToBackpack(int goldId, int count, const std::string& reason) {
    getGoodsToBackpack(goldId, count, BackpackGrant{.reason = reason});
}

void KQDa::getGoodsToBackpack(int goldId, int count, const BackpackGrant& how) {
    for (const GoldMall& goods : qvData->dicGoldMall) {
        if (goods.gold_id != goldId) continue;
        // A reward is no purchase: counted as received, it would take the place of a purchase of the same row.
        const int before = getGoodReceiveBeforeNum(goldId);
        for (int i = 0; i < count; ++i) GenerateGoodsEffect(goods.good_id, goods.num, goods.level, how.goods);
        if (how.recordTask) how.recordTask(goods, count);
        reportGoodsReceived(goods.good_id, goldId, count, before, how.reason, how.reportsNumber);
        if (how.firstRowOnly) return;
    }
}

void KQDa::reportGoodsReceived(int goodIndex, int goldId, int count, int before, const std::string& reason,
                               bool asNumber) {
    reportGoodsReceived(goodIndex, goldId, count, before, reason, asNumber,
                        asNumber ? qvData->getNameFromGoodID(goodIndex + 1) : qvData->dicItem[goodIndex].name);
}

void KQDa::reportGoodsReceived(int goodIndex, int goldId, int count, int before, const std::string& reason,
                               bool asNumber, const std::string& goodName) {
    analytics::post("item_changed", {{"good_id", asNumber ? goodIndex + 1 : goodIndex},
                                     {"gold_id", goldId},
                                     {"change_type", LL("huoqu")},
                                     {"change_num", count},
                                     {"change_before", before},
                                     {"change_after", getGoodReceiveBeforeNum(goldId)},
                                     {"change_reason", reason},
                                     {"good_name", goodName}});
}

int KQDa::getGoodReceiveBeforeNum(int goldId) {
    return counterOf(goldId);
}

void KQDa::SaveGoodsReceiveNum(int goldId, int n) {
    counterOf(goldId) += n;
}

int KQDa::getGoodsReceiveNum(int goldId) {
    if (goldId > kLastLedgerGoldId) return 0;
    const int received = history->m_ownXianRenGoods.contains(goldId) ? counterOf(goldId) : 0;
    const int bought = qvData->accountBuy ? qvData->accountBuy->GetPayTimes(goldId) : 0;
    if (bought < received) reportReceiveMismatch(goldId, received, bought);
    return std::max(bought - received, 0);
}

void KQDa::reportReceiveMismatch(int goldId, int received, int bought) {
    if (itemNumErrorReported().insert(goldId).second)
        analytics::post("item_num_error", {{"gold_id", goldId}, {"cur_times", received}, {"his_times", bought}});
}

int KQDa::CheckGoodsReceiveNum(int goldId, int packSize) {
    const auto found = history->m_ownXianRenGoods.find(goldId);
    if (found == history->m_ownXianRenGoods.end()) return 0;
    int& counter = found->second;
    engine::log::debug("goods {} were received {} times", goldId, counter);
    if (packSize < 1 || counter < packSize) return 0;
    return counter = counter / packSize + counter % packSize;
}
