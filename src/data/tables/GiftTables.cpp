/*
 * Sets up the purchase objects and reads the tables for draws, gifts, group buying, video bonuses
 * and VIP levels into ChessData. The two purchase objects are created afresh on each call, while
 * most tables go through `load` with a list of columns. Some loaders then derive data from the
 * rows: a sum of probabilities, an index of pointers into a table, or nested lists read by a
 * callback. Such derived data is only valid for the rows it was built from and has to be rebuilt
 * with them.
 */
#include "data/ChessData.h"
#include "data/tables/Columns.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"

using namespace tables;

namespace {

// Rows beyond this number are dropped before their probabilities are added up.
constexpr int kMostVideoBonuses = 50;
constexpr Conversion kGiftText = width(100);

}  // namespace

void ChessData::getQvAccountBuy() {
    // Replaces the whole object, so nothing from an earlier call carries over. Code that still
    // holds the old shared pointer keeps the old object.
    accountBuy = std::make_shared<QvAccountBuy>();
    accountBuy->LoadExchangeGift();
    accountBuy->LoadConfig();
    accountBuy->ParsePayIDs();
}

void ChessData::getQvGamePay() {
    gamePay = std::make_shared<QvGamePay>();
    gamePay->loadDefault();
    // Uses `history`, which must already exist when this is called.
    history->SetBuyRound();
}

void ChessData::getLuckyTableItem() {
    // Resets to a default value first, so that entries of an earlier load cannot mix with the new
    // ones.
    luckyTableItems = {};
    luckyTableItems.loadJsonValue(loadFileJsonValue("json/DrawItemConfig.json"));
}

void ChessData::getDrawPayList() {
    using R = DrawPayList;
    load(drawPayList, "json/DrawPayList.json",
         {{"goldID", &R::goldID},
          {"goldNum", &R::goldNum},
          {"itemID_1", &R::itemID_1},
          {"itemNum_1", &R::itemNum_1},
          {"itemID_2", &R::itemID_2},
          {"itemNum_2", &R::itemNum_2}});
}

void ChessData::getDrawExchange() {
    using R = DrawExchange;
    load(
        drawExchangeList, "json/DrawExchangeList.json",
        {{"drawID", &R::drawID}, {"itemID", &R::itemID}, {"itemNum", &R::itemNum}, {"exchangeCost", &R::exchangeCost}});
}

void ChessData::getTeamBuyData() {
    using R = TeamBuy;
    load(groupBuyConfig, "json/GroupBuyConfig.json",
         {{"itemID", &R::itemID},
          {"itemNum", &R::itemNum},
          {"nowBuyNumber", &R::nowBuyNumber},
          {"buyNumber1ST", &R::buyNumber1ST},
          {"buyNumber2ST", &R::buyNumber2ST},
          {"buyNumber3ST", &R::buyNumber3ST},
          {"buyNumber4ST", &R::buyNumber4ST},
          {"buyNumber5ST", &R::buyNumber5ST},
          {"buyCost1ST", &R::buyCost1ST},
          {"buyCost2ST", &R::buyCost2ST},
          {"buyCost3ST", &R::buyCost3ST},
          {"buyCost4ST", &R::buyCost4ST},
          {"buyCost5ST", &R::buyCost5ST}});
}

void ChessData::getActivityDefaultInfo() {
    using R = ActDefaultInfo;
    load(dicActdefaultinfo, "json/dic_actdefaultinfo.json",
         {{"type", &R::type},
          {"title", &R::title, kParagraph},
          {"title_size", &R::title_size},
          {"info", &R::info, kParagraph},
          {"info_size", &R::info_size}});
}

void ChessData::getDicYoumiVideoBonus() {
    using R = YoumiVideoBonus;
    // On failure the function returns before bonus_num is touched, so the former sum stays.
    if (!load(dicYoumiVideoBonus, "json/dic_youmiVideoBonus.json",
              {{"good_id", &R::good_id, kMinusOne}, {"bonus_probability", &R::bonus_probability}}))
        return;
    // Cut before the loop below, so that the sum covers exactly the rows that are kept: of 60
    // rows, the first 50 remain and count.
    dicYoumiVideoBonus.resize(std::min(dicYoumiVideoBonus.size(), kMostVideoBonuses));
    engine::log::debug("bonus_num of bonus_probability is {}", dicYoumiVideoBonus.size());
    // Despite its name this is the sum of the probabilities, not the number of rows. Three rows
    // with 10, 30 and 60 give 100. It starts from zero here so that a second load does not add to
    // the first.
    bonus_num = 0;
    for (const R& bonus : dicYoumiVideoBonus) {
        bonus_num += bonus.bonus_probability;
        engine::log::debug("youmi_video_bonus good_id is {}, bonus_probability is {}", bonus.good_id,
                           bonus.bonus_probability);
    }
}

void ChessData::getDicRookiePack() {
    using R = RookiePack;
    // Conversions can be combined with `|`, as items_good_id does to be read as a list with both
    // rules applied.
    load(dicRookiePack, "json/dic_rookie_pack.json",
         {{"pack_id", &R::pack_id, kMinusOne},
          {"price", &R::price},
          {"good_id", &R::good_id, kMinusOne},
          {"name", &R::name, width(30)},
          {"items_buy_id", &R::items_buy_id, kUnsigned16},
          {"items_good_id", &R::items_good_id, kUnsigned16 | kMinusOne},
          {"info", &R::info, kParagraph}});
}

void ChessData::getDicNewGift() {
    // Runs for each pack row, because the column list can only name members of the pack itself and
    // the gifts are rows nested under "gift".
    const auto readGifts = [](NewGift& pack, const TableRow& row) {
        using R = NewGiftContent;
        const std::vector<TableRow> gifts = row.rows("gift");
        // The pack has a set number of gift places. With 3 places and 5 gifts in the file the
        // first 3 are read; with fewer gifts the remaining places are not touched.
        for (size_t i = 0; i < std::min(gifts.size(), pack.gift.size()); ++i) {
            fill(pack.gift[i], gifts[i],
                 {{"id", &R::id},
                  {"name", &R::name, kGiftText},
                  {"effect", &R::effect, kGiftText},
                  {"banner", &R::banner, kGiftText},
                  {"bannereffect", &R::bannereffect, kGiftText},
                  {"good_chargeid", &R::good_chargeid},
                  {"msg", &R::msg, width(2048)}});
        }
    };
    using R = NewGift;
    load(dicNewgift, "json/dic_newgift.json", {{"giftid", &R::giftid}}, readGifts);
}

void ChessData::getDicPurchaseLimitGift() {
    using R = PurchaseLimitGift;
    load(goodChargeLimit, "json/good_charge_limit.json",
         {{"id", &R::id},
          {"good_id", &R::good_id, kMinusOne},
          {"num", &R::num},
          {"gk_id", &R::gk_id},
          {"charge_id", &R::charge_id, width(20)},
          {"time_limit", &R::time_limit},
          {"buy_limit", &R::buy_limit},
          {"is_display", &R::is_display},
          {"name", &R::name, kGiftText},
          {"image_name", &R::image_name, kGiftText}});
    // The map holds pointers into goodChargeLimit, so entries from before the load must go: they
    // would point at rows that have been replaced.
    goodChargeLimitMap.clear();
    // The loop variable has to be a reference, or the map would store the address of a temporary
    // copy. If an id occurs twice, the later row wins. Anything that moves the rows of
    // goodChargeLimit afterwards must rebuild this map.
    for (R& gift : goodChargeLimit) goodChargeLimitMap[gift.id] = &gift;
}

void ChessData::getVipLevel() {
    using R = VipLevel;
    // The result is kept in a flag, so other code can tell a table that failed to load from one
    // that is empty.
    vipLevelLoaded = load(vipLevel, "json/VIPLevel.json", {{"Level", &R::Level}, {"goldNum", &R::goldNum}});
}

void ChessData::getDicVip() {
    using R = VipData;
    load(dicVip, &R::id, "json/dic_vip.json",
         {{"id", &R::id},
          {"privileges", &R::privileges},
          {"buy", &R::buy},
          {"num", &R::num},
          {"op", &R::op},
          {"need", &R::need}},
         [](R& vip, const TableRow& row) {
             // Descriptions keep the order of the file.
             for (const TableRow& privilege : row.rows("des")) vip.des.push_back(privilege.text("desc"));
             // Counts are assigned, not added: if a gold id appears twice in one gift, the last
             // count stands.
             for (const TableRow& goods : row.rows("gift")) vip.gift[goods.number("gold_id")] = goods.number("count");
         });
}
