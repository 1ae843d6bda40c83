/*
 * Fills the payment catalogue from the JSON files that come with the game and answers lookups in
 * it. Goods name their charge by `charge_id`, so a price is found in two steps, from the goods to
 * the charge. Loading goods or charges clears the rows held before, so a pointer from a lookup
 * must not be kept across a load. The app store's price texts are laid over the ordinary goods
 * afterwards.
 */
#include "pay/QvGamePay.h"

#include <json/value.h>

#include <algorithm>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "platform/engine/system/Log.h"
#include "state/HistoryGood.h"

namespace {

// Searches in order by one member: the first of several equal rows wins, and the pointer leads
// into the vector itself, not to a copy.
template <class Row, class Key, class Field>
const Row* findBy(const std::vector<Row>& rows, const Key& key, Field field) {
    const auto found = std::ranges::find(rows, key, field);
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace

const QvPayInfo::QvChargeChannel* QvChargeItem::findChannelItemById(int id) const {
    return findBy(channel, id, &QvChargeChannel::channel_id);
}

void QvPayInfo::loadJsonValue(const Json::Value& rows) {
    items_.clear();
    for (const Json::Value& row : rows) {
        QvChargeItem& item = items_.emplace_back();
        item.charge_id = js::getString(row, "charge_id");
        item.subject = js::getString(row, "subject");
        item.body = js::getString(row, "body");
        item.price = js::getInt(row, "price");
        // A channel that names no discount counts as 100, the full price; 80 would mean that 80
        // percent is paid.
        for (const Json::Value& channel : js::getArray(row, "channel"))
            item.channel.push_back({js::getInt(channel, "channel_id"), js::getInt(channel, "discount", kFullPrice)});
    }
}

const QvChargeItem* QvPayInfo::findChargeItem(std::string_view chargeId) const {
    return findBy(items_, chargeId, &QvChargeItem::charge_id);
}

void QvGoodCharge::loadJsonValue(const Json::Value& rows) {
    items.clear();
    for (const Json::Value& row : rows) {
        // The file counts from 1 where the tables count from 0: a "good_id" of 5 becomes
        // `goodIndex` 4, and "gk_id" is treated alike.
        items.push_back({.id = js::getInt(row, "id"),
                         .goodIndex = js::getInt(row, "good_id") - 1,
                         .level = js::getInt(row, "level"),
                         .num = js::getInt(row, "num"),
                         .level_strict = js::getInt(row, "level_strict"),
                         .stageIndex = js::getInt(row, "gk_id") - 1,
                         .charge_id = js::getString(row, "charge_id"),
                         .jh_id = js::getInt(row, "jh_id"),
                         .rebuy = js::getInt(row, "rebuy"),
                         .in_secret_shop = js::getInt(row, "in_secret_shop") == 1,
                         .is_display = js::getInt(row, "is_display", 1),
                         .priceToDisplay = {}});
    }
}

const QvGoodItem* QvGoodCharge::getGoodItem(int index) const {
    return index >= 0 && index < getGoodSize() ? &items[index] : nullptr;
}

const QvGoodItem* QvGoodCharge::getGoodItemById(int id) const {
    return findBy(items, id, &QvGoodItem::id);
}

void QvGamePay::loadDefault() {
    goods_.loadJsonValue(ChessData::loadFileJsonValue("json/good_charge.json"));
    limitedGoods_.loadJsonValue(ChessData::loadFileJsonValue("json/good_charge_limit.json"));
    unlocks_.loadJsonValue(ChessData::loadFileJsonValue("json/buy_charge.json"));
    payInfo_.loadJsonValue(ChessData::loadFileJsonValue("json/qvpay.json"));
    teamBuy_.loadJsonValue(ChessData::loadFileJsonValue("json/GroupBuyPayList.json"));

    // The shops rely on finding the price of whatever they list.
    std::erase_if(goods_.items, [this](const QvGoodItem& item) {
        // Needs `payInfo_` to be loaded already, since goods whose charge is not found are dropped
        // here. Free goods stay even without a charge.
        if (item.isFree() || payInfo_.findChargeItem(item.charge_id)) return false;
        engine::log::warn("goods {} are not for sale: there is no charge \"{}\"", item.id, item.charge_id);
        return true;
    });
}

std::string QvGamePay::goodsName(int goldId) const {
    if (limitedGoods_.getGoodItemById(goldId) && qvData)
        for (const PurchaseLimitGift& row : qvData->goodChargeLimit)
            if (row.id == goldId && !row.name.empty()) return row.name;
    const QvGoodItem* goods = goods_.getGoodItemById(goldId);
    if (!goods) goods = limitedGoods_.getGoodItemById(goldId);
    // Goods whose index is not in the item table get an empty name, and
    // `SelectPayController::prepare` then falls back on the charge's subject.
    if (!goods || !qvData || !qvData->dicItem.find(goods->goodIndex)) return {};
    return HistoryGood(goods->goodIndex).GetGoodsName(goods->num);
}

void QvGamePay::loadItunesPrice(const std::string& priceList) {
    Json::Value products;
    js::parse(priceList, products);
    storePricesLoaded_ = false;
    for (const Json::Value& product : products) {
        // The search goes on after a match, because several goods may share one charge and each
        // needs the text. Goods that the list leaves out keep the text they had.
        for (QvGoodItem& item : goods_.items) {
            if (item.charge_id != js::getString(product, "productId")) continue;
            item.priceToDisplay = js::getString(product, "priceToDisplay");
            storePricesLoaded_ = true;
        }
    }
    if (storePricesLoaded_) qvData->storePricesLoaded = 1;
}
