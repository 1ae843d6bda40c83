#include <algorithm>
#include <cmath>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kTiers = 5;
/// Tickets may pay this share of an item's price; a ticket is worth one gold.
constexpr double kTicketShare = 0.1;

/// The group buy of "json/group_buy.json": its id, its two periods (China times) and the buyers its items start with.
struct GroupBuy {
    Json row;
    int64_t buyBegin = 0, buyEnd = 0, rebateBegin = 0, rebateEnd = 0;

    int id() const { return row.value("groupBuyID", 0); }
    bool buying(int64_t moment) const { return buyBegin <= moment && moment <= buyEnd; }
    bool rebating(int64_t moment) const { return rebateBegin <= moment && moment <= rebateEnd; }
};

GroupBuy groupBuyOf(const Call& call) {
    const Json rows = table(call, "group_buy");
    const Json row = rows.is_array() && !rows.empty() ? rows[0] : Json::object();
    return {row, chinaTimeSeconds(row.value("buyBegin", "")), chinaTimeSeconds(row.value("buyEnd", "")),
            chinaTimeSeconds(row.value("rebateBegin", "")), chinaTimeSeconds(row.value("rebateEnd", ""))};
}

/// The account's part in the group buy: "tickets", "ticketDay", "bought" [{itemID, costNum, tickNum}], "refunded".
RecordEntry recordOf(Account account, const GroupBuy& buy) {
    RecordEntry record = recordToChange(account, kGroupBuys)[std::to_string(buy.id())];
    if (!record->is_object()) record = {{"tickets", buy.row.value("startTickets", 0)}, {"bought", Json::array()}};
    return record;
}

/// Where the store counts every account's purchases of an item of a group buy.
std::string buyersBoard(const std::string& groupBuyId, int64_t itemId) {
    return "groupBuyers/" + groupBuyId + "/" + std::to_string(itemId);
}

/// The sample's other buyers, and every account's purchases.
int buyersOf(Call& call, const GroupBuy& buy, int itemId) {
    int buyers = 0;
    for (const Json& item : buy.row.value("items", Json::array()))
        if (item.value("itemID", 0) == itemId) buyers = item.value("buyers", 0);
    return buyers + static_cast<int>(call.store.index().total(buyersBoard(std::to_string(buy.id()), itemId)));
}

/// The price of the highest tier that the buyers have reached; tier 1's when none has.
int priceAt(const Json& item, int buyers) {
    int price = item.value("buyCost1ST", 0);
    for (int tier = 2; tier <= kTiers; ++tier) {
        const int needed = item.value("buyNumber" + std::to_string(tier) + "ST", 0);
        if (needed != 0 && needed <= buyers) price = item.value("buyCost" + std::to_string(tier) + "ST", 0);
    }
    return price;
}

bool sameGroupBuy(const Call& call, const GroupBuy& buy, const char* field) {
    return !call.field(field).empty() && call.number(field) == buy.id();
}

Reply information(Call& call) {
    const GroupBuy buy = groupBuyOf(call);
    const int64_t now = call.now();
    // No group buy running is the withdrawal of its tab, which the game reads in a code without words.
    if (buy.id() == 0 || !(buy.buying(now) || buy.rebating(now))) return Json{{"code", -1}};
    RecordEntry record = recordOf(call.account(), buy);
    Json items = Json::array();
    for (const Json& item : table(call, "GroupBuyConfig")) {
        const int itemId = item.value("itemID", 0);
        items.push_back({{"itemID", itemId}, {"nowBuyNumber", buyersOf(call, buy, itemId)}});
    }
    return accepted({{"groupBuyID", buy.id()},
                     {"buyBeginTime", buy.buyBegin},
                     {"buyEndTime", buy.buyEnd},
                     {"rebateBeginTime", buy.rebateBegin},
                     {"rebateEndTime", buy.rebateEnd},
                     {"tickNum", record->value("tickets", 0)},
                     {"saveInfo", ledgerOf(call)},
                     {"groupItemList", items},
                     {"userBuyList", record->value("bought", Json::array())}});
}

/// One ticket a China day of the buy period.
Reply dailyTicket(Call& call) {
    const GroupBuy buy = groupBuyOf(call);
    if (!sameGroupBuy(call, buy, "groupBuyID") || !buy.buying(call.now()))
        return declined("The group buy gives no ticket now.");
    RecordEntry record = recordOf(call.account(), buy);
    const int64_t today = chinaDayOf(call.now());
    if (record->value("ticketDay", int64_t{-1}) == today) return declined("Today's ticket has been claimed.");
    record["ticketDay"] = today;
    record["tickets"] = record->value("tickets", 0) + buy.row.value("ticketsPerDay", 1);
    return accepted({{"tickNum", record["tickets"]}});
}

/// At the price of the tier reached now, tickets paying up to a tenth of it; each item once.
Reply purchase(Call& call) {
    const GroupBuy buy = groupBuyOf(call);
    if (!sameGroupBuy(call, buy, "groupBuyID") || !buy.buying(call.now()))
        return declined("The group buy takes no purchase now.");
    Account account = call.account();
    RecordEntry record = recordOf(account, buy);
    const int itemId = static_cast<int>(call.number("itemID"));
    const Json item = findRow(table(call, "GroupBuyConfig"), "itemID", itemId);
    if (item.is_null()) return declined("The group buy has no such item.");
    for (const Json& bought : *record["bought"])
        if (bought.value("itemID", 0) == itemId) return declined("You have bought this item already.");
    const int price = priceAt(item, buyersOf(call, buy, itemId));
    const int tickets = std::min(record->value("tickets", 0), static_cast<int>(std::floor(price * kTicketShare)));
    if (goldOf(account) < price - tickets) return declined("You have too little gold.");
    addGold(account, tickets - price);
    record["tickets"] = record->value("tickets", 0) - tickets;
    record["bought"].push_back({{"itemID", itemId}, {"costNum", price}, {"tickNum", tickets}});
    addPurchase(account, itemId, item.value("itemNum", 1));
    touchLedger(account);
    return accepted({{"saveInfo", ledgerOf(call)}, {"tickNum", record["tickets"]}});
}

/// Once in the rebate period: what each purchase paid above the final tier's price, the tickets beyond a tenth of
/// that price as tickets and the rest as gold.
Reply cashback(Call& call) {
    const GroupBuy buy = groupBuyOf(call);
    if (!sameGroupBuy(call, buy, "groupID") || !buy.rebating(call.now())) return declined("Refunds are not paid now.");
    Account account = call.account();
    RecordEntry record = recordOf(account, buy);
    if (record->value("refunded", false)) return declined("The refund has been paid.");
    int64_t gold = 0, tickets = 0;
    for (const Json& bought : *record["bought"]) {
        const Json item = findRow(table(call, "GroupBuyConfig"), "itemID", bought.value("itemID", 0));
        const int price = priceAt(item, buyersOf(call, buy, bought.value("itemID", 0)));
        const int back = bought.value("costNum", 0) - price;
        if (back <= 0) continue;
        const int ticketsBack =
            std::clamp(static_cast<int>(std::lround(bought.value("tickNum", 0) - price * kTicketShare)), 0, back);
        tickets += ticketsBack;
        gold += back - ticketsBack;
    }
    record["refunded"] = true;
    record["tickets"] = record->value("tickets", 0) + tickets;
    addGold(account, gold);
    touchLedger(account);
    return accepted({{"tickNum", record["tickets"]}, {"goldNum", goldOf(account)}});
}

}  // namespace

void addGroupBuyStandings(const Json& account, AccountIndex::Standings& into) {
    for (const auto& [id, record] : shownRecord(account, kGroupBuys).items()) {
        if (!record.is_object()) continue;
        for (const Json& purchase : record.value("bought", Json::array()))
            if (purchase.is_object()) ++into[buyersBoard(id, purchase.value("itemID", int64_t{0}))].score;
    }
}

void addGroupBuy(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/getgroupbuyinfo", readsRecords(information, declined));
    routes.add(RouteKind::Players, "/getTickDay", readsRecords(dailyTicket, declined));
    routes.add(RouteKind::Players, "/buygroupbuyitem", readsRecords(purchase, declined));
    routes.add(RouteKind::Players, "/getcashback", readsRecords(cashback, declined));
}

}  // namespace service
