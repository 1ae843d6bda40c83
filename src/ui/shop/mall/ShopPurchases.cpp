// The mall's purchases: yuanbao goods, goods of the currency shops and discount goods. The service buys; its reply
// takes the price here and grants the goods, whether or not the mall is still open.
#include <algorithm>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "net/data/TaskFile.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/ShoppingMall.h"
#include "ui/shop/mall/CreditsRules.h"
#include "ui/shop/mall/ShopCommonUI.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

constexpr int kBought = 1;
constexpr const char* kBuyReason = "//商城购买道具//";

/// What a purchase that came to no yes shows, by the one rule of purchases (`sayPurchaseUnheard`): the service's
/// refusal in its words, else `refused`, the mall's own word that the purchase failed; any answer that is not the
/// service's word, none too, as a purchase that may have gone through, after which the mall that shows offers what the
/// service holds to be collected. An exchange for another currency than yuanbao (`withYuanbao` false), as the seals of
/// the boss's shop, reads that currency's count again too.
void reportFailure(const FormReply& reply, bool withYuanbao, const std::string& refused = LL("goumaishibai")) {
    const auto showWhatWaits = [] {
        if (auto* mall = dynamic_cast<ShoppingMallImpl*>(ShoppingMall::current())) mall->showWhatWaits();
    };
    if (!withYuanbao) return online::sayOwingPurchaseUnheard(reply, refused, showWhatWaits, credits::unheardWord());
    online::sayPurchaseUnheard(reply, refused, {}, showWhatWaits);
}

/// The bargains' service words its refusals under "error"; a refusal without them is the mall's word that the
/// purchase failed.
std::string bargainRefused(const FormReply& reply) {
    const Json::Value& answer = reply.refusal.isObject() ? reply.refusal : reply.json;
    const Json::Value& error = js::member(answer, "error");
    return error.isString() && !error.asString().empty() ? error.asString() : LL("goumaishibai");
}

bool bought(const FormReply& reply) {
    return reply.transferred && reply.parsed && js::member(reply.json, "code").isInt() && reply.code() == kBought;
}

/// The ledger and the scripts' copy take the gold held now.
void recordGold() {
    const int gold = history->GetGold();
    qvData->accountBuy->SetGoldNum(gold, true);
    history->var(Var::GoldMirror) = gold;
}

FormPost purchaseForm(Endpoint endpoint, const char* tag, int itemId) {
    FormPost form(endpoint, tag);
    form.asPurchase()
        .add("gamePackage", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("itemid", itemId)
        .add("platform", qvData->getPlatform());
    return form;
}

}  // namespace

void ShopCommonUI::buyGoldMallItem(const GoldMall* record, int itemId, int count) {
    if (!record) return;
    purchaseForm(Endpoint::BuyShopItem, "buyShopItem", itemId)
        .add("itemNum", count)
        .send([record, count](const FormReply& reply) {
            engine::log::debug("mall: gold purchase of {} answered {}", record->gold_id, reply.code());
            if (!bought(reply)) return reportFailure(reply, true);
            const GoldMall& goods = *record;
            history->SetGold(-1, -goods.price * count);
            recordGold();
            const int before = KQDa::getGoodReceiveBeforeNum(goods.gold_id);
            for (int unit = 0; unit < count; ++unit) {
                KQDa::GenerateGoodsEffect(goods.good_id, goods.num, goods.level);
                qvData->accountBuy->AddPayTimes(goods.gold_id, true, 0);
            }
            KQDa::SaveGoodsReceiveNum(goods.gold_id, count);
            qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods.good_id, goods.num * count,
                                           goods.price * count, true);
            KQDa::reportGoodsReceived(goods.good_id, goods.gold_id, goods.num * count, before, kBuyReason, true);
            if (ShoppingMall* mall = ShoppingMall::current()) mall->loadGoldMallGoodsData(true);
            GlobalPrompt::showGlobalPrompt(LL("goumaichenggong1"));
            StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
        });
}

void ShopCommonUI::buyCommonMallItem(const GoldMall* record, int itemId, int count) {
    if (!record) return;
    if (qvData->dicGoldMallClass.empty()) return buyGoldMallItem(record, itemId, count);
    ShoppingMall* mall = ShoppingMall::current();
    const int shopId = mall ? mall->getCurSelectedShopId() : 1;
    const int currency = mall ? mall->getCurShopCostCurrencyId() : ShoppingMall::kGoldCurrency;
    FormPost form = purchaseForm(Endpoint::BuyCurrencyShop, "buyCommonShopItem", itemId);
    form.add("itemNum", count).add("shopid", shopId).add("objectid", record->object_id);
    engine::log::debug("mall: req = itemid {} itemNum {} shopid {}", itemId, count, shopId);
    form.send([record, count, currency](const FormReply& reply) {
        if (!bought(reply)) return reportFailure(reply, currency == ShoppingMall::kGoldCurrency);
        const GoldMall& goods = *record;
        const int cost = goods.price * count;
        if (currency == ShoppingMall::kGoldCurrency)
            history->SetGold(-1, -cost);
        else
            qvData->setSpecialItemCount(currency, -1, -cost);
        recordGold();
        const int before = KQDa::getGoodReceiveBeforeNum(goods.gold_id);
        qvData->checkinGoodsToBag({{goods.gold_id, goods.num * count}}, goods.num);
        for (int unit = 0; unit < count; ++unit) qvData->accountBuy->AddPayTimes(goods.gold_id, true, 0);
        const Json::Value& ledger = js::member(reply.json, "info");
        if (ledger.isObject()) qvData->accountBuy->ParseJson(ledger, true);
        if (const Json::Value& time = js::member(reply.json, "time"); !time.isNull()) qvData->accountBuy->setTime(time);
        const Json::Value& cycles = js::member(reply.json, "shopExchange");
        if (cycles.isObject()) qvData->accountBuy->ParseShopExchangeJson(cycles);
        KQDa::reportGoodsReceived(goods.good_id, goods.gold_id, goods.num * count, before, kBuyReason, true);
        if (ShoppingMall* open = ShoppingMall::current()) open->loadGoldMallGoodsData(true);
        GlobalPrompt::showGlobalPrompt(LL("goumaichenggong1"));
    });
}

void ShopCommonUI::purchaseDiscount(const DiscountShopMall& record, int itemId, int count,
                                    std::function<void(const FormReply& reply, bool bought)> done) {
    purchaseForm(Endpoint::BuyDiscountItem, "buydiscountitem", itemId)
        .add("itemnum", count)
        .send([&goods = record, count, done = std::move(done)](const FormReply& reply) {
            const bool sold = bought(reply);
            if (sold) {
                history->SetGold(-1, -goods.discountCost * count);
                recordGold();
                for (int unit = 0; unit < count; ++unit) {
                    KQDa::GenerateGoodsEffect(goods.good_id, goods.num, goods.level);
                    qvData->accountBuy->AddPayTimes(goods.gold_id, true, 0);
                }
                KQDa::SaveGoodsReceiveNum(goods.gold_id, count);
                qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods.good_id, goods.num * count,
                                               goods.discountCost * count, true);
            } else {
                // Told here, whichever screen asked and whether or not it still shows.
                reportFailure(reply, true, bargainRefused(reply));
            }
            if (done) done(reply, sold);
        });
}

void ShopCommonUI::buyDiscountShopItem(const DiscountShopMall* record, int count) {
    if (!record) return;
    purchaseDiscount(*record, record->itemID, count, [](const FormReply&, bool sold) {
        if (!sold) return;
        if (ShoppingMall* mall = ShoppingMall::current()) {
            mall->getGoldNum();
            mall->loadDiscountMallGoodsData();
        }
        GlobalPrompt::showGlobalPrompt(LL("goumaichenggong1"));
    });
}
