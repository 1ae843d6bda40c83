// Credit exchange (ji fen dui huan): the credits held, the purchase conditions of an exchange, and the exchange
// itself. The service takes the credits and counts the goods as bought; the goods receipts then grant them, with the
// mall open or not.
#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/records/GiftRecords.h"
#include "data/records/ShopRecords.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "screens/classic/store/StoreRules.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/mall/CreditsRules.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

constexpr int kExchanged = 1;
constexpr int kFirstChargeGoods = 20000, kLastChargeGoods = 29999;
/// What the texts of the mall's own formatter hold, as the message box takes them.
constexpr std::size_t kMostText = 199;
constexpr float kReloadDelay = 0.3f;
constexpr const char* kReloadKey = "loadSingleExchangeMallGoodsData";

std::string cut(std::string text) {
    if (text.size() > kMostText) text.resize(kMostText);
    return text;
}

bool owns(int goodsId) {
    return qvData->accountBuy->GetPayTimes(goodsId) > 0;
}

/// The name of a goods of a condition, empty when it has none; `known` tells whether it counts at all.
std::string conditionName(int id, bool chargeRange, bool& known) {
    known = true;
    if (chargeRange && id >= kFirstChargeGoods && id <= kLastChargeGoods) {
        const QvGoodItem* goods = store::catalogue().getGoodItemById(id);
        if (!goods) return {};
        if (const NewPayGift* gift = qvData->payGifts.row(id); gift && !gift->giftName.empty()) return gift->giftName;
        return HistoryGood(goods->goodIndex).GetGoodsName(goods->num);
    }
    const int item = qvData->inItemList(id);
    if (item == -1) {
        known = false;
        return {};
    }
    return qvData->dicItem.inRange(item) ? qvData->dicItem[item].name : std::string();
}

/// Walks a condition's ids: their names joined by the list comma, and how many of them the player owns.
std::pair<std::string, int> walkCondition(const Json::Value& ids, bool chargeRange, bool countsUnnamed) {
    std::string names;
    int owned = 0;
    for (const Json::Value& value : ids) {
        const int id = value.isInt() ? value.asInt() : 0;
        bool known = false;
        const std::string name = conditionName(id, chargeRange, known);
        if (!known) {
            if (countsUnnamed && owns(id)) ++owned;
            continue;
        }
        if (!names.empty()) names += "、";
        names += name;
        if (owns(id)) ++owned;
    }
    return {cut(names), owned};
}

const GoldMall* mallGoodsOf(int goldId) {
    for (const GoldMall& goods : qvData->dicGoldMall.rows())
        if (goods.gold_id == goldId) return &goods;
    return nullptr;
}

/// A fresh copy of the credits and of the chosen activity's exchanges, then the page again.
void refreshExchangePage(const std::string& message, bool later) {
    qvData->getPlayerCreditsItemList();
    qvData->getCreditsExchangeCondition(ShoppingMallImpl::selectedActivityId);
    GlobalPrompt::showGlobalPrompt(message);
    auto* mall = dynamic_cast<ShoppingMallImpl*>(ShoppingMall::current());
    if (!mall) return;
    const auto reload = [](float) {
        if (auto* open = dynamic_cast<ShoppingMallImpl*>(ShoppingMall::current()))
            open->loadSingleExchangeMallGoodsData(ShoppingMallImpl::selectedActivityIndex);
    };
    if (later)
        mall->scheduleOnce(reload, kReloadDelay, kReloadKey);
    else
        reload(0);
}

void closeConfirm() {
    if (auto* mall = ShoppingMall::current())
        if (auto* page = widgets::find<ui::Component>(mall->view(), "view_duiHuanShangCheng"))
            page->setPage("ctrl_erJi", 0);
}

void exchangeReplied(const Json::Value& entry, int times, const FormReply& reply) {
    // An exchange that came to no yes the exchange has told.
    if (!credits::exchanged(reply)) return;
    const std::string message = online::reasonOf(reply.json);
    qvData->accountBuy->ParseJson(js::member(js::member(reply.json, "getGoods"), "saveInfo"), true);

    const Json::Value& production = js::getArray(entry, "production");
    // The page is refreshed when the last receipt that was sent ends, whichever production object that is.
    int lastSent = -1;
    for (int index = 0; index < static_cast<int>(production.size()); ++index)
        if (mallGoodsOf(js::getInt(production[index], "id"))) lastSent = index;
    if (lastSent < 0) {
        closeConfirm();
        return refreshExchangePage(message, false);
    }
    for (int index = 0; index <= lastSent; ++index) {
        const GoldMall* goods = mallGoodsOf(js::getInt(production[index], "id"));
        if (!goods) continue;
        GoodsReceipt{.goods = goods,
                     .getNum = 0,
                     .surplusNum = js::getInt(production[index], "num") * times,
                     .grantsWaiting = true,
                     .report = GoodsReceipt::Report::Once,
                     .reason = "//商城检查道具//"}
            .send([goods, last = index == lastSent, message](bool granted) {
                if (!granted) return;
                closeConfirm();
                if (last) refreshExchangePage(message, true);
                analytics::post("exchange_end", {{"good_id", goods->good_id + 1},
                                                 {"gold_id", goods->gold_id},
                                                 {"change_type", LL("huoqu")},
                                                 {"change_num", goods->num},
                                                 {"good_name", qvData->getNameFromGoodID(goods->good_id + 1)}});
            });
    }
}

}  // namespace

int credits::held(int goodsId) {
    const int* count = qvData->specialItemCounts.row(goodsId);
    return count ? *count : 0;
}

bool credits::preconditionsHold(const Json::Value& entry, std::string& message, ConditionRules rules) {
    const Json::Value& wanted = js::getArray(entry, "condition1");
    const Json::Value& refused = js::getArray(entry, "condition2");
    const int needed = js::getInt(entry, "conditionNum");
    const auto [wantedNames, ownedWanted] = walkCondition(wanted, rules.namesChargeGoods, rules.countsUnnamed);
    const auto [refusedNames, ownedRefused] = walkCondition(refused, false, rules.countsUnnamed);
    const bool wantedOk = ownedWanted >= needed, refusedOk = ownedRefused == 0;
    if (wanted.empty() && refused.empty()) return true;
    if (!wanted.empty() && refused.empty() && wantedOk) return true;
    if (wanted.empty() && !refused.empty() && refusedOk) return true;
    if (!wanted.empty() && !refused.empty() && wantedOk && refusedOk) return true;
    if (!wantedNames.empty() && refusedNames.empty())
        message = cut(checkedFormat(LL("xuyaoyongyoukeduihuan"), wantedNames, needed));
    else if (wantedNames.empty() && !refusedNames.empty())
        message = cut(checkedFormat(LL("buxuyaoyongyoukeduihuan"), refusedNames));
    else if (!wantedNames.empty() && !refusedNames.empty())
        message = cut(checkedFormat(LL("keduihuan"), wantedNames, needed, refusedNames));
    return false;
}

int ShoppingMallImpl::numOfCreditsItem(int id) {
    return credits::held(id);
}

bool ShoppingMallImpl::isCreditsPreConditionOk(const Json::Value& entry, std::string& message) {
    return credits::preconditionsHold(entry, message, {.namesChargeGoods = true});
}

void ShoppingMallImpl::sendCreditsExchangeRequest(const Json::Value& entry, int times) {
    credits::sendExchange(entry, times, selectedActivityId, true,
                          [entry, times](const FormReply& reply) { exchangeReplied(entry, times, reply); });
}
