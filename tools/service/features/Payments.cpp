#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/features/MonthCards.h"
#include "service/features/TreasureHunt.h"

namespace service {
namespace {

constexpr int kGoldItemKind = 24;
constexpr int kPlatformCoin = GoldId::kPlatformCoins, kPaidInCoins = 4;
constexpr int kFenInCoin = 100;
constexpr int64_t kMostInOnePurchase = 99;
/// A discount of 100 is the full price.
constexpr int64_t kFullPrice = 100;
constexpr size_t kMostOpenOrders = 64;
/// The "result" of a payment that the channel took.
constexpr int kPaid = 1;

/// A read that names a purchase's key ("purchaseKey"), as the game's after a purchase whose answer did not come, is
/// told whether the service made it ("purchase"), by its own record of the key.
Reply download(Call& call) {
    Account account = checkedBuyer(call);
    Json answer = accepted({{"ver", numberRecordOf(account, kLedgerVersion)}, {"info", toText(ledgerOf(call))}});
    if (const std::string key = call.key("purchaseKey"); !key.empty())
        answer["purchase"] = purchaseOutcome(account, key, call.now());
    return answer;
}

/// Gold and purchases are the service's to say; only the list of offers shown is taken.
Reply upload(Call& call) {
    Account account = checkedBuyer(call);
    const Json info = parseJson(call.field("info"));
    if (!info.is_object()) throw Refusal(kBadRequest, "the pay record is no JSON object");
    setRecord(account, kShownOffers, info.value("eggs_list", Json::array()));
    return accepted();
}

/// The older store signs its form and names one piece "itemID"; the mall view's form, which only its token vouches for,
/// sends "itemid" and "itemNum". The limits are the row's own.
Reply buyWithGold(Call& call) {
    const bool older = !call.field("itemID").empty();
    Account account = older ? checkedBuyer(call) : call.account();
    const int goldId = static_cast<int>(call.number(older ? "itemID" : "itemid"));
    const int64_t count = call.field("itemNum").empty() ? 1 : call.number("itemNum");
    const Json goods = findRow(table(call, GoldId::kMallTable), "gold_id", goldId);
    if (goods.is_null()) return declined("These goods are not for sale.");
    const int64_t most = goods.value("oncebuymax", 0) > 0 ? goods.value("oncebuymax", 0) : kMostInOnePurchase;
    if (count < 1 || count > most) return declined("That many cannot be bought at once.");
    const int rebuy = goods.value("rebuy", 1), bought = purchasesOf(account, goldId);
    if ((rebuy == 0 && bought + count > 1) || (rebuy < 0 && bought + count > -rebuy))
        return declined("No more of these can be bought.");
    const int64_t cost = costOf(count, goods.value("price", int64_t{0}));
    if (goldOf(account) < cost) return declined("You have too little gold.");
    addGold(account, -cost);
    addPurchase(account, goldId, static_cast<int>(count));
    noteMallPurchase(account, goldId, count);
    return accepted({{older ? "itemID" : "itemid", goldId}});
}

/// How many receipts of rewards an account remembers, so that one asked for again is answered as before.
constexpr size_t kReceiptsRemembered = 64;

/// Whether the receipt of that id was taken before, for the same goods; a receipt asked for again, as when its answer
/// was lost, is answered as it was and takes nothing more. An id that named other goods names no receipt of them.
/// A receipt whose goods a win paid anew to its playthrough (`"replaced"`) is answered no more: they came by the win.
std::optional<Json> takenBefore(const Account& account, const std::string& receiptId, int goldId, int64_t units) {
    for (const Json& receipt : listRecordOf(account, kReceiptsTaken))
        if (receipt.is_object() && receipt.value("id", "") == receiptId) {
            if (receipt.value("goldId", 0) != goldId || receipt.value("units", int64_t{0}) != units)
                return declinedForGood("That receipt was for other goods.");
            if (receipt.value("replaced", false))
                return declinedForGood("These goods came to the game again with the stage's win.");
            return accepted({{"itemID", goldId}});
        }
    return std::nullopt;
}

/// A receipt of what a reward left owing is held for the account ("held") from the moment it is taken until the game
/// says that it has its goods, as the device that keeps it may lose it with the answer: its file removed or damaged
/// before the answer came. Meanwhile "/owedGoods" lists it by its id, which the game sends again. An older record's
/// receipts, without the mark, were had. The account forgets the oldest receipt that it no longer holds first.
/// A receipt of a stage's win, which names its playthrough ("game"), the stage and the battle won ("win"), is listed to
/// that playthrough alone, and names the battle whose saves take it.
void rememberReceipt(Account account, const std::string& receiptId, int goldId, int64_t units, ReceiptOf of,
                     const std::string& game, int64_t stage, const std::string& win) {
    RecordEntry taken = listRecordToChange(account, kReceiptsTaken);
    Json receipt = {{"id", receiptId}, {"goldId", goldId}, {"units", units}};
    if (of == ReceiptOf::Rewards || of == ReceiptOf::Pieces) receipt["held"] = true;
    if (of == ReceiptOf::Pieces) receipt["pieces"] = true;
    if (!game.empty()) receipt["game"] = game;
    if (stage > 0) receipt["stage"] = stage;
    if (stage > 0 && !win.empty()) receipt["win"] = win;
    taken.push_back(std::move(receipt));
    if (taken->size() <= kReceiptsRemembered) return;
    const auto had = std::ranges::find_if(*taken, [](const Json& kept) { return !kept.value("held", false); });
    taken.erase(had != taken->end() ? static_cast<size_t>(had - taken->begin()) : 0);
}

/// The receipts whose goods the game says that it has: "hadReceipts", their ids parted by commas. Held no more, they
/// are listed no more, and sent again they are answered as before.
void letGoOfHad(Account account, const std::string& had) {
    if (had.empty() || !holdsRecord(account, kReceiptsTaken)) return;
    std::set<std::string, std::less<>> ids;
    for (size_t begin = 0; begin <= had.size();) {
        const size_t end = std::min(had.find(',', begin), had.size());
        ids.insert(had.substr(begin, end - begin));
        begin = end + 1;
    }
    RecordEntry taken = listRecordToChange(account, kReceiptsTaken);
    for (size_t at = 0; at < taken->size(); ++at)
        if (const Json& receipt = *taken[at];
            receipt.is_object() && receipt.contains("held") && ids.contains(receipt.value("id", "")))
            taken[at].erase("held");
}

ReceiptOf receiptOf(const std::string& owed) {
    if (owed.empty()) return ReceiptOf::OwedFirst;
    if (owed == "2") return ReceiptOf::Pieces;
    return owed == "1" ? ReceiptOf::Rewards : ReceiptOf::Purchases;
}

/// A receipt fetches goods that the account bought or that a reward left owing, for a playthrough that has not
/// received them all: "getNum", its count of what it has, and "surplusNum", what it asks for, stay within them.
/// "owed" says which of the two it fetches: 1 what rewards left owing, 2 what they left owing in pieces, 0 the
/// purchases; an older game leaves it out.
/// A receipt of rewards comes with its "receiptID", the game's own, which it sends again until it hears the answer.
/// One of a stage's win names the playthrough ("game"), the stage ("stage") and the battle won ("win"), and fetches
/// what that win left owing to it: no other's receipt takes it.
Reply checkItem(Call& call) {
    Account account = checkedBuyer(call);
    const int goldId = static_cast<int>(call.number("itemID"));
    const int64_t units = call.number("surplusNum");
    const std::string receiptId = call.field("receiptID"), game = call.field("game");
    if (!receiptId.empty()) {
        if (std::optional<Json> before = takenBefore(account, receiptId, goldId, units)) return *before;
    }
    const ReceiptOf of = receiptOf(call.field("owed"));
    const int64_t stage = of == ReceiptOf::Rewards && !game.empty() && !call.field("stage").empty()
                              ? std::max<int64_t>(call.number("stage"), 0)
                              : 0;
    const std::string win = stage > 0 ? call.field("win") : std::string();
    const bool received = stage > 0 ? receiveFromAWin(account, game, winKey(stage, win), goldId, units) ||
                                          receiveGoods(account, goldId, call.number("getNum"), units, of)
                                    : receiveGoods(account, goldId, call.number("getNum"), units, of);
    if (!received) return declinedForGood("Not that many are waiting.");
    if (!receiptId.empty()) rememberReceipt(account, receiptId, goldId, units, of, stage > 0 ? game : "", stage, win);
    return accepted({{"itemID", goldId}});
}

/// What rewards left owing that no receipt has fetched, for the game to fetch: a reward whose answer the game never
/// heard is still the player's. Units of the rows in "owedList", pieces in "piecesList", and in "heldList" the
/// receipts taken whose goods the game has not said it has ("receiptID", "itemID", "num", "pieces"), once those that
/// this request names as had are let go. The playthrough in play ("game") is listed what its stages' wins left owing,
/// by the stage ("stage") and the battle won ("win"), and the receipts of them that it took ("game"); another
/// playthrough's are not its. Which of its games fought the battle, the game's saves tell.
/// What the account is owed, and its receipts, are every game's. A game that names none is an older one.
Reply owedGoods(Call& call) {
    Account account = checkedBuyer(call);
    letGoOfHad(account, call.field("hadReceipts"));
    const std::string game = call.field("game");
    const auto listed = [](const Json& owing, int64_t stage = 0, const std::string& win = {}) {
        Json owed = Json::array();
        for (const auto& [goldId, count] : owing.items()) {
            owed.push_back({{"itemID", std::stoi(goldId)}, {"num", count}});
            if (stage > 0) owed.back()["stage"] = stage;
            if (stage > 0 && !win.empty()) owed.back()["win"] = win;
        }
        return owed;
    };
    Json owed = listed(owedGoodsOf(account));
    if (const Json& games = recordOf(account, kGameOwed); !game.empty())
        if (const auto played = games.find(game); played != games.end() && played->is_object())
            for (const auto& [key, goods] : played->items()) {
                const auto [stage, win] = wonIn(key);
                for (Json& each : listed(owedToAWin(account, game, key), stage, win)) owed.push_back(std::move(each));
            }
    Json held = Json::array();
    for (const Json& receipt : listRecordOf(account, kReceiptsTaken)) {
        if (!receipt.is_object() || !receipt.value("held", false)) continue;
        const std::string of = receipt.value("game", "");
        if (!game.empty() && !of.empty() && of != game) continue;
        held.push_back({{"receiptID", receipt.value("id", "")},
                        {"itemID", receipt.value("goldId", 0)},
                        {"num", receipt.value("units", int64_t{0})},
                        {"pieces", receipt.value("pieces", false)},
                        {"game", of},
                        {"stage", receipt.value("stage", int64_t{0})},
                        {"win", receipt.value("win", "")}});
    }
    return accepted(
        {{"owedList", std::move(owed)}, {"piecesList", listed(owedPiecesOf(account))}, {"heldList", std::move(held)}});
}

/// The game has an order or two open at a time; a client that asks for more drops the oldest that is not paid, so that
/// it cannot grow the service's data without end.
void makeRoomForAnOrder(Call& call, const Json& orders) {
    std::vector<std::pair<int64_t, std::string>> open;
    for (const auto& [payId, order] : orders.items())
        if (!order.value("paid", false)) open.emplace_back(order.value("opened", int64_t{0}), payId);
    std::sort(open.begin(), open.end());
    for (size_t drop = 0; open.size() - drop >= kMostOpenOrders; ++drop)
        call.store.dropOrder(call.token(), open[drop].second);
}

Reply createOrder(Call& call) {
    Account account = checkedBuyer(call);
    const Json& orders = ordersOf(account);
    makeRoomForAnOrder(call, orders);
    // Numbered on from the orders ever made, so that no id of a dropped order comes back; an older account counts
    // those that it has.
    const int64_t kept = static_cast<int64_t>(orders.size()) + settledOrdersOf(account);
    int64_t number = numberRecordOf(account, kOrdersMade, kept) + 1;
    while (call.store.findOrder(call.token(), fmt::format("T{}n{}", call.now(), number))) ++number;
    setNumberRecord(account, kOrdersMade, number);
    const std::string payId = fmt::format("T{}n{}", call.now(), number);
    call.store.order(call.token(), payId) = {
        {"price", call.number("paymoney")}, {"paid", false}, {"opened", call.now()}};
    return accepted({{"payid", payId}});
}

/// Whether the account ever made an order of that id: "/createpay" numbers them "T<time>n<number>", from 1 on, and
/// the account counts them (`ordersMade`). An account that counts none made none unless it holds some, as an older
/// one did before it counted them.
bool madeOrder(const Call& call, const Account& account, const std::string& payId) {
    const Json& made = heldRecord(account, kOrdersMade);
    if (!made.is_number_integer())
        return !ordersOf(account).empty() || settledOrdersOf(account) > 0 || call.store.findOrder(call.token(), payId);
    const size_t mark = payId.rfind('n');
    if (!payId.starts_with('T') || mark == std::string::npos || mark + 1 == payId.size()) return false;
    int64_t number = 0;
    for (const char digit : std::string_view(payId).substr(mark + 1)) {
        if (digit < '0' || digit > '9' || number > made.get<int64_t>()) return false;
        number = number * 10 + (digit - '0');
    }
    return number >= 1 && number <= made.get<int64_t>();
}

/// The order to change, null when the account has none of that id.
Json* findOrder(Call& call, const std::string& payId) {
    return call.store.findOrder(call.token(), payId) ? &call.store.order(call.token(), payId) : nullptr;
}

void fulfil(const Call& call, Json& order) {
    if (order.value("paid", false)) return;
    order["paid"] = true;
    order["paidAt"] = call.now();
    Account account = call.account();
    const int goldId = order.value("goldID", 0);
    addPurchase(account, goldId);

    if (const Json goods = findRow(table(call, "good_charge"), "id", goldId); !goods.is_null()) {
        const Json item = findRow(table(call, "dic_item"), "good_id", goods.value("good_id", 0));
        if (item.is_object() && item.value("ueid", 0) == kGoldItemKind) addGold(account, goods.value("num", 0));
    }
    const Json gift = findRow(table(call, "pay_gift"), "gold_id", goldId);
    for (const Json& reward : gift.is_null() ? Json::array() : gift.at("rewardList")) {
        const int id = reward.value("gid", 0), count = reward.value("num", 0);
        GoldId::isCountedReward(id) ? addSpecialGoods(account, id, count) : addPurchase(account, id, count);
    }
    grantTreasureMarketOrder(call, account, order);
}

/// The price that the game states is the pay catalogue's for that charge, or that price less one of its channels'
/// discounts; any other is refused, whatever the order said.
bool pricedAsCatalogued(const Call& call, const std::string& chargeId, int64_t price) {
    const Json charge = findRow(table(call, "qvpay"), "charge_id", chargeId);
    if (charge.is_null()) return false;
    const int64_t listed = charge.value("price", int64_t{0});
    if (price == listed) return true;
    for (const Json& channel : charge.value("channel", Json::array()))
        if (price == listed * channel.value("discount", kFullPrice) / kFullPrice) return true;
    return false;
}

/// Whether the goods charge of the catalogue, or the limited gift, with that id is sold under the charge.
bool soldUnder(const Call& call, int64_t goldId, const std::string& chargeId) {
    for (const char* catalogue : {"good_charge", "good_charge_limit"})
        if (const Json goods = findRow(table(call, catalogue), "id", goldId); goods.is_object())
            return goods.value("charge_id", "") == chargeId;
    return false;
}

/// The pop-up gift sold for money that the order buys, or null: the offer of its goods whose buy log the game opened as
/// the player tapped it, or whose log ties the order already.
Json popGiftOrdered(const Call& call, const Account& account, int64_t goldId, const std::string& payId) {
    constexpr int kPaidInYuanbao = 2;
    const Json offers = table(call, "pop_gift");
    for (const Json& log : recordOf(account, kPopGiftBuyLogs)) {
        if (!log.is_object()) continue;
        const int status = log.value("status", -1);
        if (!(status == -1 && log.value("payID", "").empty()) && !(status == 0 && log.value("payID", "") == payId))
            continue;
        const Json offer = findRow(offers, "gift_id", log.value("gift_id", 0));
        if (offer.is_object() && offer.value("price_type", 0) != kPaidInYuanbao && offer.value("gold_id", 0) == goldId)
            return offer;
    }
    return nullptr;
}

/// The welfare fund sold under the goods, with its activity's "aid" and its number, or null.
Json welfareFundOf(const Call& call, int64_t goldId) {
    for (const Json& activity : table(call, "welfare")) {
        const Json funds = activity.value("funds", Json::object());
        for (const auto& [name, fund] : funds.items())
            if (fund.is_object() && fund.value("key", 0) == goldId)
                return {{"aid", activity.value("aid", 0)}, {"gid", name}};
    }
    return nullptr;
}

/// The refusal of an order beyond the limit of its goods, or none. The limits are those that the shops list: a pack of
/// the direct shop, its times in its period; a limited gift, its "buy_limit" in its period; goods of the treasure
/// hunt's market, their "time"; a pop-up gift sold for money, its "buy_count"; a welfare fund, once. The orders of the
/// goods in flight count against them, but the one being recorded
/// (`payId`), so that two devices that hold the last one at one moment cannot both order it. The refusal brings the
/// goods' entry as their list shows it now, so that the card that was tapped can show what is left.
std::optional<Json> beyondLimit(const Call& call, const Account& account, int64_t goldId, const Json& named,
                                const std::string& payId) {
    static const std::string kBeyond = "No more of these can be bought.";
    const auto refusal = [](const std::string& message, Json entry) {
        Json refused = declined(message);
        refused["limit"] = std::move(entry);
        return refused;
    };
    // Goods that both lists show bring both entries in one, for the card of either.
    const Json pack = findRow(table(call, "direct_shop"), "key", goldId);
    const Json gift = findRow(table(call, "good_charge_limit"), "id", goldId);
    const bool beyond = pack.is_object() ? limitedPurchasesLeft(call, account, directShopLimit(pack), payId) <= 0
                                         : gift.is_object() && limitedPurchasesLeft(call, account, gift, payId) <= 0;
    if (beyond) {
        Json entry = gift.is_object() ? limitGiftEntry(call, account, gift, payId) : Json::object();
        if (pack.is_object()) entry.update(directShopEntry(call, account, pack, payId));
        return refusal(kBeyond, std::move(entry));
    }
    if (std::optional<std::string> full = monthCardRefusal(call, account, goldId, payId)) return declined(*full);
    // A pop-up gift is sold as often as its "buy_count", the orders that its buy logs tie counted.
    if (const Json offer = popGiftOrdered(call, account, goldId, payId); offer.is_object()) {
        const int giftId = offer.value("gift_id", 0);
        const int64_t bought = popGiftPurchases(call, account, giftId, payId);
        if (bought >= offer.value("buy_count", 0))
            return refusal(
                kBeyond, {{"gift_id", giftId}, {"buy_count", offer.value("buy_count", 0)}, {"user_buy_count", bought}});
    }
    // A welfare fund is sold once.
    if (Json fund = welfareFundOf(call, goldId); fund.is_object()) {
        const int64_t bought =
            purchasesOf(account, static_cast<int>(goldId)) +
            ordersInFlight(
                call, account, [&](const Json& order) { return order.value("goldID", int64_t{0}) == goldId; }, payId);
        fund["bought"] = bought;
        if (bought >= 1) return refusal(kBeyond, std::move(fund));
    }
    // Goods of the treasure hunt's market are sold under their own key, as often as the market sells them.
    if (const Json goods = treasureMarketGoods(call, named); goods.is_object()) {
        if (goods.value("key", int64_t{0}) != goldId) return declined("These goods are not sold under that charge.");
        const int64_t activity = named.at("activityID").get<int64_t>(), giftType = goods.value("id", 0);
        const int64_t limit = goods.value("time", int64_t{0});
        const std::string id = std::to_string(giftType);
        const int64_t bought = paidInActivity(account, activity).value(id, int64_t{0}) +
                               recordOf(account, kHunt).value("actShop", Json::object()).value(id, 0) +
                               ordersInFlight(
                                   call, account,
                                   [&](const Json& order) {
                                       return order.value("activityID", int64_t{-1}) == activity &&
                                              order.value("giftType", int64_t{-1}) == giftType;
                                   },
                                   payId);
        if (limit > 0 && bought >= limit)
            return refusal(kBeyond, {{"id", giftType}, {"time", limit}, {"bought", bought}});
    }
    return std::nullopt;
}

Reply recordOrder(Call& call) {
    Account account = checkedBuyer(call);
    const std::string payId = call.field("payid");
    Json* order = findOrder(call, payId);
    if (!order || order->at("paid") || order->at("price") != call.number("price")) return declined("No such order.");
    const std::string chargeId = call.field("chargeID");
    if (!pricedAsCatalogued(call, chargeId, call.number("price")))
        return declined("That is not the price of these goods.");
    // The order is credited with the goods of its own charge only, whatever else the form names.
    const int64_t goldId = call.number("goldID") != 0 ? call.number("goldID") : call.number("buyid");
    if (!soldUnder(call, goldId, chargeId)) return declined("These goods are not sold under that charge.");
    // A pack of the direct shop waits for the VIP level of its row, as the shop shows it.
    const Json pack = findRow(table(call, "direct_shop"), "key", goldId);
    if (const int wanted = pack.is_object() ? pack.value("vip", 0) : 0; vipLevelOf(call, account) < wanted)
        return declined(fmt::format("Reach VIP {} first.", wanted));
    // An activity's order names its goods, which the activity counts once the order is paid.
    Json named = Json::object();
    for (const char* field : {"activityID", "giftID", "giftType"})
        if (!call.field(field).empty()) named[field] = call.number(field);
    // Limited goods are sold no more than their limit, whatever the game let the player tap.
    if (std::optional<Json> refused = beyondLimit(call, account, goldId, named, payId)) return *refused;
    if (pack.is_object())
        markLimitedPeriod(call, account, directShopLimit(pack));
    else if (const Json gift = findRow(table(call, "good_charge_limit"), "id", goldId); gift.is_object())
        markLimitedPeriod(call, account, gift);
    (*order)["goldID"] = goldId;
    (*order)["chargeID"] = chargeId;
    (*order)["recordedAt"] = call.now();
    for (const auto& [field, value] : named.items()) (*order)[field] = value;
    if (call.number("paytype") != kPaidInCoins) return accepted();

    const int64_t coins = call.number("price") / kFenInCoin;
    if (specialGoodsOf(account, kPlatformCoin) < coins) return declined("You have too few coins.");
    addSpecialGoods(account, kPlatformCoin, -coins);
    fulfil(call, *order);
    return accepted();
}

/// No money moves here, so the game's word stands in for the payment provider's. A "result" other than a payment's
/// says that the player cancelled it: the order credits nothing and no longer holds its goods against their limit,
/// though a payment that the provider confirms later is still credited.
///
/// An order that the account never made is refused for good, so that the game lets go of the payment that it kept:
/// no later report can change that. One that it made and that is gone was let go unpaid, as the oldest of too many
/// open ones (a folder that lost its row is not served at all), and one never recorded was not paid through the
/// game: their refusal is not final, and the game keeps the payment, which is the player's to show.
Reply markPaid(Call& call) {
    const Account& account = checkedBuyer(call);
    const std::string payId = call.field("payid");
    Json* order = findOrder(call, payId);
    if (!order && !madeOrder(call, account, payId)) return declinedForGood("No such order.");
    if (!order || !order->contains("goldID")) return declined("No such order.");
    if (const std::string result = call.field("result"); !result.empty() && result != std::to_string(kPaid)) {
        if (!order->value("paid", false)) (*order)["cancelled"] = true;
        return accepted();
    }
    fulfil(call, *order);
    return accepted();
}

/// The game asks at its next start, naming the orders whose end it has not heard: no more than the service keeps open,
/// as a rule. Only the first `kMostOpenOrders` of a list are answered, so that a call's cost stays that of the game's;
/// the game asks again for those that the answer leaves out. A list longer than such records could ever take is
/// refused before it is read.
Reply endedOrders(Call& call) {
    checkedBuyer(call);
    if (call.field("payids").size() > kLongestList) throw BadInput("\"payids\" names more orders than any game holds");
    Json ended = Json::array();
    size_t named = 0;
    for (const Json& record : parseJson(call.field("payids"))) {
        if (++named > kMostOpenOrders) break;
        const std::string payId = memberOf(record, "payid", std::string());
        if (const std::optional<Json> order = call.store.findOrder(call.token(), payId))
            ended.push_back({{"payid", payId}, {"paid", order->at("paid")}});
    }
    return accepted({{"list", ended}});
}

}  // namespace

void addPayments(Routes& routes) {
    routes.add(RouteKind::Players, "/Download", readsRecords(download, declined));
    routes.add(RouteKind::Players, "/Upload", upload);
    routes.add(RouteKind::GamesOwn, "/getVer", [](Call& call) {
        return accepted({{"ver", numberRecordOf(checkedBuyer(call), kLedgerVersion)}});
    });
    routes.add(RouteKind::Players, "/buyShopItem", buyWithGold);
    routes.add(RouteKind::Players, "/checkItem", readsRecords(checkItem, declined));
    routes.add(RouteKind::GamesOwn, "/owedGoods", readsRecords(owedGoods, declined));
    routes.add(RouteKind::Players, "/createpay", createOrder);
    routes.add(RouteKind::Players, "/recordpayinfo2017", recordOrder);
    routes.add(RouteKind::GamesOwn, "/setClentResult", markPaid);
    routes.add(RouteKind::GamesOwn, "/payIOSComplete2017_New", markPaid);
    routes.add(RouteKind::GamesOwn, "/getpaybyid", endedOrders);
}

}  // namespace service
