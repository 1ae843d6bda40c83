#include "ui/shop/GoodsCollect.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/Localization.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/ItemKind.h"
#include "data/records/GoodAttr.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/OwedReceipts.h"
#include "net/data/TaskFile.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"

namespace goods_collect {
namespace {

constexpr int kCollectAccepted = 0;

QvAccountBuy& ledger() {
    return *qvData->accountBuy;
}

std::vector<CollectResult> grantWaiting(const Granting& granting, const std::vector<Waiting>& catalogue) {
    const bool pieces = granting.tally == Tally::Pieces;
    const auto grant = [&granting](int item, int count, int level) {
        if (granting.effect)
            granting.effect(item, count, level);
        else
            KQDa::GenerateGoodsEffect(item, count, level);
    };
    std::vector<CollectResult> collected;
    for (const GoldMall* goods : mallGoods()) {
        const int n = KQDa::getGoodsReceiveNum(goods->gold_id);
        if (n <= 0) continue;
        for (int i = 0; i < n; ++i) grant(goods->good_id, goods->num, goods->level);
        qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods->good_id, goods->num * n, 0, false);
        KQDa::SaveGoodsReceiveNum(goods->gold_id, n);
        // The list names what arrived: each purchase brings `num` of the item.
        collected.push_back({goods->good_id, goods->num * n});
        qvData->checkSpecialGoods(goods->gold_id, pieces ? n : goods->num * n);
    }
    // What the request named of the catalogue, no more than still waits now.
    for (const auto& [goods, named] : catalogue) {
        const bool isGold = qvData->dicItem[goods->goodIndex].ueid == ItemKind::Gold;
        const bool grants = !isGold || granting.goldGoodsGiveGold;
        int count = KQDa::getGoodsReceiveNum(goods->id);
        if (isGold) count = funConst->OpenTransactionOrder ? ledger().GetYBTimes(goods->id) : 0;
        count = std::min(named, count);
        if (count <= 0) continue;
        for (int i = 0; i < count; ++i) {
            if (funConst->OpenTransactionOrder) ledger().DeleteYBTimes(goods->id, 1);
            if (grants) grant(goods->goodIndex, goods->num, 0);
        }
        if (grants) {
            qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods->goodIndex, goods->num * count, 0, false);
            collected.push_back({goods->goodIndex, goods->num * count});
        }
        KQDa::SaveGoodsReceiveNum(goods->id, count);
        qvData->checkSpecialGoods(goods->id, pieces ? count : goods->num * count);
    }
    qvData->updateTaskDataToServer();
    return collected;
}

}  // namespace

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

bool anythingWaits() {
    const auto mallWaits = [](const GoldMall* goods) { return KQDa::getGoodsReceiveNum(goods->gold_id) > 0; };
    return std::ranges::any_of(mallGoods(), mallWaits) || !waitingCatalogueGoods().empty();
}

void sayNothingWaits() {
    // No purchase waits, but a reward whose answer was lost may: Collect All fetches it all the same.
    owed_receipts::resend();
    if (!online::serviceWasReached()) return online::sayUnreachable();
    GlobalPrompt::showGlobalPrompt(LL("yiwukelingqudaoju"));
}

bool collectAll(Tally tally, std::function<void(bool accepted, const std::vector<CollectResult>& collected)> done) {
    return collectAll(Granting{.tally = tally}, std::move(done));
}

bool collectAll(Granting granting,
                std::function<void(bool accepted, const std::vector<CollectResult>& collected)> done) {
    // What rewards left owing comes with the purchases: a reward whose answer was lost is fetched here, by receipts of
    // its own, which the list of purchases below leaves alone ("owed": 0).
    owed_receipts::resend();
    nlohmann::json items = nlohmann::json::array();
    for (const GoldMall* goods : mallGoods())
        if (const int n = KQDa::getGoodsReceiveNum(goods->gold_id); n > 0)
            items.push_back({{"getNum", ledger().GetPayTimes(goods->gold_id) - n},
                             {"surplusNum", n},
                             {"gold_id", goods->gold_id},
                             {"owed", 0}});
    std::vector<Waiting> catalogue = waitingCatalogueGoods();
    if (items.empty() && catalogue.empty()) return false;
    // The service counts what a playthrough received of the catalogue's goods as of the mall's, so that its receipts
    // follow the bag. Gold is the account's, and waits in the ledger alone.
    for (const auto& [goods, count] : catalogue)
        if (qvData->dicItem[goods->goodIndex].ueid != ItemKind::Gold)
            items.push_back({{"getNum", ledger().GetPayTimes(goods->id) - count},
                             {"surplusNum", count},
                             {"gold_id", goods->id},
                             {"owed", 0}});

    const auto onReply = [granting = std::move(granting), catalogue = std::move(catalogue),
                          done = std::move(done)](const ServiceReply& reply) {
        const bool accepted = reply.code() == kCollectAccepted;
        // Nothing is granted without the service's yes, and the player hears why: once, that the network is needed.
        if (!reply.reached()) online::sayUnreachable();
        const std::vector<CollectResult> collected =
            accepted ? grantWaiting(granting, catalogue) : std::vector<CollectResult>();
        if (done) done(accepted, collected);
    };
    nlohmann::json body{{"itemlist", items.empty() ? nlohmann::json() : items}};
    HttpManager::getInstance()->postJson("/checkitemlist", std::move(body), onReply, settings::get(settings::kApiHost));
    return true;
}

}  // namespace goods_collect
