// Goods that were paid for and not received: the one-key collect, and the exchange gifts redeemed.

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/ItemKind.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/WaitingView.h"
#include "ui/shop/RechargeView.h"

namespace {

constexpr int kCollectAccepted = 0, kGoodsTask = 5;

QvAccountBuy& ledger() {
    return *qvData->accountBuy;
}

/// The mall goods that may wait: every shop's when the shops are loaded, else the gold-mall table that the story chose.
std::vector<const GoldMall*> mallGoods() {
    std::vector<const GoldMall*> goods;
    if (!qvData->dicGoldMallClass.empty()) {
        for (const auto& entry : qvData->goldMallById) goods.push_back(entry.second);
        return goods;
    }
    const int table = history->var(Var::GoldMall);
    const bool additional = table > 0 && table - 1 < static_cast<int>(qvData->goldMallAdditional.size());
    for (const GoldMall& row : additional ? qvData->goldMallAdditional[table - 1].rows : qvData->dicGoldMall)
        goods.push_back(&row);
    return goods;
}

struct Waiting {
    const QvGoodItem* goods;
    int count;
};

/// Catalogue goods for money whose purchases were not all received.
std::vector<Waiting> waitingCatalogueGoods() {
    std::vector<Waiting> waiting;
    for (const QvGoodItem& goods : qvData->gamePay->getGoodCharge()->items) {
        const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
        if (goods.isFree() || !item) continue;
        int count = KQDa::getGoodsReceiveNum(goods.id);
        if (item->ueid == ItemKind::Gold) count = funConst->OpenTransactionOrder ? ledger().GetYBTimes(goods.id) : 0;
        if (!goods.is_display && !(ledger().isBuy(goods.id) && count > 0)) continue;
        if (count > 0) waiting.push_back({&goods, count});
    }
    return waiting;
}

std::string apiHost() {
    return settings::get(settings::kApiHost);
}

}  // namespace

bool RechargeView::checkCollect() const {
    const auto mallWaits = [](const GoldMall* goods) { return KQDa::getGoodsReceiveNum(goods->gold_id) > 0; };
    return std::ranges::any_of(mallGoods(), mallWaits) || !waitingCatalogueGoods().empty();
}

void RechargeView::collectAllGoods() {
    nlohmann::json items = nlohmann::json::array();
    for (const GoldMall* goods : mallGoods())
        if (const int n = KQDa::getGoodsReceiveNum(goods->gold_id); n > 0)
            items.push_back(
                {{"getNum", ledger().GetPayTimes(goods->gold_id) - n}, {"surplusNum", n}, {"gold_id", goods->gold_id}});
    std::vector<Waiting> catalogue = waitingCatalogueGoods();
    if (items.empty() && catalogue.empty()) return GlobalPrompt::showGlobalPrompt(LL("yiwukelingqudaoju"));

    showWaiting(true);
    const auto onReply = [catalogue = std::move(catalogue)](int code, nlohmann::json&) {
        RechargeView* shop = current();
        if (code == kCollectAccepted) {
            std::vector<CollectResult> collected;
            for (const GoldMall* goods : mallGoods()) {
                const int n = KQDa::getGoodsReceiveNum(goods->gold_id);
                if (n <= 0) continue;
                for (int i = 0; i < n; ++i) KQDa::GenerateGoodsEffect(goods->good_id, goods->num, goods->level);
                qvData->saveTaskProgressByType(kGoodsTask, goods->good_id, goods->num * n, 0, false);
                KQDa::SaveGoodsReceiveNum(goods->gold_id, n);
                collected.push_back({goods->good_id, n});
                qvData->checkSpecialGoods(goods->gold_id, goods->num * n);
            }
            for (const auto& [goods, count] : catalogue) {
                const bool isGold = qvData->dicItem[goods->goodIndex].ueid == ItemKind::Gold;
                for (int i = 0; i < count; ++i) {
                    if (funConst->OpenTransactionOrder) ledger().DeleteYBTimes(goods->id, 1);
                    if (!isGold) KQDa::GenerateGoodsEffect(goods->goodIndex, goods->num, 0);
                }
                if (!isGold) {
                    qvData->saveTaskProgressByType(kGoodsTask, goods->goodIndex, goods->num * count, 0, false);
                    collected.push_back({goods->goodIndex, count});
                }
                KQDa::SaveGoodsReceiveNum(goods->id, count);
                qvData->checkSpecialGoods(goods->id, goods->num * count);
            }
            qvData->updateTaskDataToServer();
            if (shop) {
                shop->m_collectResults = collected;
                shop->getShenMiData();
            }
            CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoodId(collected);
        }
        if (!shop) return;
        shop->setBtnClickEvent();
        shop->showWaiting(false);
    };
    nlohmann::json body{{"itemlist", items.empty() ? nlohmann::json() : items}};
    HttpManager::getInstance()->postJson("/checkitemlist", std::move(body), onReply, apiHost());
}

void RechargeView::collectLiBao(int giftId) {
    WaitingView::getInstance()->show();
    FormPost form(Endpoint::UserExchange, "Post_Exchange_Gift");
    form.add("qvid", StatConfig::getInstance()->getAccountName())
        .add("gamePackage", online::packageName())
        .add("token", qvData->playerToken)
        .add("giftID", giftId)
        .add("platForm", qvData->getPlatform());
    // What a redeemed gift grants is applied whether or not the shop is still open.
    form.send([giftId](const FormReply& reply) {
        WaitingView::getInstance()->close();
        if (!reply.transferred || !reply.parsed) return GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"));
        // Only the service's yes grants: a gift it refuses (had already, or no such gift) leaves the ledger alone.
        if (reply.code() != 1) return GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"));
        const ExGiftAttr* gift = ledger().GetExGiftInfo(giftId);
        if (!gift) return;
        const int before = KQDa::getGoodReceiveBeforeNum(giftId);
        for (const ExGiftAttr::Line& line : gift->gift_list) {
            const int item = line.good_id - 1;
            const GoodAttr* attr = qvData->dicItem.find(item);
            if (!attr || (attr->ueid == ItemKind::Gold && ledger().GetExGiftUsed(giftId))) continue;
            KQDa::GenerateGoodsEffect(item, line.count, 0);
            KQDa::reportGoodsReceived(item, giftId, line.count, before, "兑换码礼包领取", true);
        }
        ledger().AddExGiftUsed(giftId);
        KQDa::SaveGoodsReceiveNum(giftId, 1);
        GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
        if (RechargeView* shop = current()) shop->getShenMiData();
        StatConfig::getInstance()->exchangeGiftComplete(giftId);
    });
}
