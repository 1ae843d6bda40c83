/*
 * Sends the month-card requests and works out what a screen shows for a card: its name, price,
 * picture and whether it can be extended. Cards stay raw JSON; name and price take two lookups,
 * from "goldID" to a goods item and from its charge_id to a charge item. After a collect,
 * takeLedger passes the service's figures to accountBuy, and grantGifts walks the gift list,
 * counting special goods itself and leaving mall goods to the caller's receipt.
 */
#include <json/json.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GoldMallRow.h"
#include "data/codes/GoldId.h"
#include "data/records/ShopRecords.h"
#include "net/HttpManager.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widget.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/gifts/MonthCards.h"

namespace month_cards {
namespace {

constexpr int kNoGift = -1;
constexpr int kFenInYuan = 100;

// Adds the API host from the settings; requestList and checkPurchase pass only an address from
// funConst.
void post(const std::string& path, nlohmann::json body, Reply reply) {
    HttpManager::getInstance()->postJson(path, std::move(body), std::move(reply), settings::get(settings::kApiHost));
}

}  // namespace

bool requestList(Reply reply) {
    return HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetUserMonthCardList),
                                                   nlohmann::json::object(), std::move(reply));
}

void checkPurchase(int cardId, Reply reply) {
    HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::CheckUserBuyMonthCard), {{"cardID", cardId}},
                                            std::move(reply));
}

void collectOne(int cardId, Reply reply) {
    post("/updateusermonthcardgift", {{"cardID", cardId}}, std::move(reply));
}

void collectAll(Reply reply) {
    post("/updateuserallmonthcardgift", nlohmann::json::object(), std::move(reply));
}

// A sum equal to the limit still fits: at 30 days a purchase, a card with 150 days left can be
// extended to 180, one with 151 cannot.
bool canExtend(const nlohmann::json& card) {
    const int days = js::getInt(card, "days", kCardDays);
    return js::getInt(card, "userCardDay") + days <= kMostDays;
}

void bindExtend(widgets::Widget* button, const nlohmann::json& card, std::function<void()> extend) {
    if (!button) return;
    const bool fits = canExtend(card);
    button->setGrayed(!fits);
    button->setText(LL(fits ? "yueka_xufei" : "yueka_full"));
    if (fits) return bindClick(button, std::move(extend));
    bindSilentClick(button, [] {
        GlobalPrompt::showGlobalPrompt(checkedFormat(LL("yueka_most_days"), std::to_string(kMostDays)));
    });
}

const QvGoodItem* goodsOf(const nlohmann::json& card) {
    return qvData->gamePay->getGoodCharge()->getGoodItemById(js::getInt(card, "goldID", -1));
}

std::string nameOf(const nlohmann::json& card) {
    const QvGoodItem* goods = goodsOf(card);
    const QvChargeItem* charge = goods ? qvData->gamePay->getPayInfo()->findChargeItem(goods->charge_id) : nullptr;
    return charge ? charge->subject : "";
}

int priceInFen(const nlohmann::json& card) {
    const QvGoodItem* goods = goodsOf(card);
    const QvChargeItem* charge = goods ? qvData->gamePay->getPayInfo()->findChargeItem(goods->charge_id) : nullptr;
    return charge ? charge->price : -1;
}

// The sign is tested before the division, since -1 / 100 is 0 and an unsold card would look free.
// A price of 1999 fen gives 19.
int priceOf(const nlohmann::json& card) {
    const int fen = priceInFen(card);
    return fen < 0 ? kUnknownPrice : fen / kFenInYuan;
}

std::string pictureOf(const nlohmann::json& name) {
    // A number names its picture by its digits.
    const std::string text = name.is_string() ? name.get<std::string>() : name.is_number() ? name.dump() : "";
    // The number 12 becomes "fgui/12"; null, an object or another type leaves the text empty.
    return isPlainName(text) ? "fgui/" + text : "";
}

bool isSpecialGoods(int goodsId) {
    return GoldId::isSpecial(goodsId);
}

// The ledger is a jsoncpp value and the reply an nlohmann one, so "saveinfo" is written out as
// text and parsed again. The result is also false when accountBuy does not take the ledger.
bool takeLedger(const nlohmann::json& reply) {
    const nlohmann::json& saveinfo = js::member(js::member(reply, "message"), "saveinfo");
    if (!saveinfo.is_object()) return false;
    Json::Value ledger;
    if (!Json::Reader().parse(saveinfo.dump(), ledger)) return false;
    return qvData->accountBuy->takeLedger(ledger);
}

// Returns a reference, either to the argument, which must outlive its use, or to the static empty
// array, which lasts for the whole run.
const nlohmann::json& listOf(const nlohmann::json& value) {
    static const nlohmann::json kNone = nlohmann::json::array();
    return value.is_array() ? value : kNone;
}

void grantGifts(const nlohmann::json& gifts, const Grant& grant) {
    for (const nlohmann::json& gift : listOf(gifts)) {
        const int id = js::getInt(gift, "gid", kNoGift), count = js::getInt(gift, "num");
        if (id == kNoGift) continue;
        if (isSpecialGoods(id)) {
            qvData->checkGamebackgroundIsFirst(id);
            qvData->setSpecialItemCount(id, -1, count);
            continue;
        }
        const GoldMall* goods = goldMallRow(id);
        if (!goods) {
            engine::log::warn("month cards: no mall goods {} to grant", id);
            continue;
        }
        // With an empty receipt, mall goods are passed over and the loop goes on.
        if (grant.receipt) grant.receipt(*goods, count);
    }
}

}  // namespace month_cards
