#include <algorithm>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/features/MonthCards.h"

namespace service {
namespace {

/// Days that one purchase adds, unless the card's row says otherwise; and the most days a card may hold.
constexpr int64_t kCardDays = 30, kMostDays = 180;
enum UserStatus { kNotBought = -1, kWaiting = 0, kCollected = 1 };
constexpr const char* kFull = "The card holds as many days as it can.";

int64_t today(const Call& call) {
    return chinaDayOf(call.now());
}

/// The account's record of a card, brought up to date with the purchases of its goods: each adds its days, from today
/// or from the end of the days left.
/// Of the caller's account, or of a copy of it that tries a purchase.
template <class Held>
RecordEntry recordOf(const Call& call, Held& account, const Json& card) {
    RecordEntry record = recordToChange(account, kMonthCards)[std::to_string(card.value("cardID", 0))];
    if (!record->is_object()) record = {{"counted", 0}, {"lastDay", -1}, {"collectedDay", -1}};
    const int bought = purchasesOf(account, card.value("goldID", 0));
    for (int counted = record->value("counted", 0); counted < bought; ++counted) {
        const int64_t from = std::max(record->value("lastDay", int64_t{-1}), today(call) - 1);
        record["lastDay"] = from + card.value("days", kCardDays);
    }
    record["counted"] = bought;
    return record;
}

int64_t daysLeft(const Call& call, const Json& record) {
    return std::max<int64_t>(record.value("lastDay", int64_t{-1}) - today(call) + 1, 0);
}

int statusOf(const Call& call, const Json& record) {
    if (daysLeft(call, record) == 0) return kNotBought;
    return record.value("collectedDay", int64_t{-1}) == today(call) ? kCollected : kWaiting;
}

Json findCard(const Call& call) {
    const Json& body = call.json();
    return findRow(table(call, "month_card"), "cardID", memberOf(body, "cardID", Json()));
}

Json refused(const std::string& text) {
    return Json{{"status", 0}, {"message", {{"message", text}}}};
}

/// Today's gift of a card: special goods are counted here, the others are owed until the game's receipt fetches them.
Json collect(Call& call, Account account, const Json& card, RecordEntry record) {
    record["collectedDay"] = today(call);
    Json gifts = Json::array();
    for (const Json& reward : card.value("reward_daily", Json::array())) {
        const int id = reward.value("goldID", 0), count = reward.value("num", 0);
        GoldId::isCountedReward(id) ? addSpecialGoods(account, id, count) : oweGoods(account, id, count);
        gifts.push_back({{"gid", id}, {"num", count}});
    }
    return gifts;
}

Reply listCards(Call& call) {
    Account account = call.account();
    Json cards = Json::array();
    bool waiting = false;
    for (Json card : table(call, "month_card")) {
        const Json& record = recordOf(call, account, card);
        card["userStatus"] = statusOf(call, record);
        card["userCardDay"] = daysLeft(call, record);
        waiting = waiting || card["userStatus"] == kWaiting;
        card.erase("days");
        cards.push_back(std::move(card));
    }
    return Json{{"status", 1}, {"message", {{"isGetAll", waiting}, {"cardList", cards}}}};
}

/// Whether one more purchase of the card would hold more days than a card may: the orders of it in flight (but
/// `except`) count as bought, so that two devices cannot both fill it.
template <class Held>
bool wouldOverfill(const Call& call, Held& account, const Json& card, const std::string& except) {
    const Json& record = recordOf(call, account, card);
    const int64_t goldId = card.value("goldID", 0);
    const int64_t inFlight = ordersInFlight(
        call, account, [goldId](const Json& order) { return order.value("goldID", int64_t{0}) == goldId; }, except);
    return daysLeft(call, record) + (inFlight + 1) * card.value("days", kCardDays) > kMostDays;
}

Reply checkPurchase(Call& call) {
    Account account = call.account();
    const Json card = findCard(call);
    if (card.is_null()) return refused("There is no such card.");
    if (wouldOverfill(call, account, card, {})) return refused(kFull);
    return Json{{"status", 1}};
}

Reply collectOne(Call& call) {
    Account account = call.account();
    const Json card = findCard(call);
    if (card.is_null()) return refused("There is no such card.");
    RecordEntry record = recordOf(call, account, card);
    if (statusOf(call, record) != kWaiting) return refused("Nothing to collect today.");
    Json gifts = collect(call, account, card, record);
    return Json{{"status", 1}, {"message", {{"saveinfo", ledgerOf(call)}, {"rewardList", gifts}}}};
}

Reply collectAll(Call& call) {
    Account account = call.account();
    Json collected = Json::array();
    for (const Json& card : table(call, "month_card")) {
        RecordEntry record = recordOf(call, account, card);
        if (statusOf(call, record) != kWaiting) continue;
        collected.push_back(
            {{"cardID", card.value("cardID", 0)}, {"cardRewardList", collect(call, account, card, record)}});
    }
    if (collected.empty()) return refused("Nothing to collect today.");
    return Json{{"status", 1}, {"message", {{"saveinfo", ledgerOf(call)}, {"rewardList", collected}}}};
}

}  // namespace

std::optional<std::string> monthCardRefusal(const Call& call, const Account& account, int64_t goldId,
                                            const std::string& except) {
    const Json card = findRow(table(call, "month_card"), "goldID", goldId);
    if (card.is_null()) return std::nullopt;
    Json counted = copyOf(account);
    return wouldOverfill(call, counted, card, except) ? std::optional<std::string>(kFull) : std::nullopt;
}

void addMonthCards(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getusermonthcardlist", listCards);
    routes.addSigned(RouteKind::Players, "/checkuserbuymonthcard", checkPurchase);
    routes.addSigned(RouteKind::OwedGrant, "/updateusermonthcardgift", readsRecords(collectOne, refused));
    routes.addSigned(RouteKind::OwedGrant, "/updateuserallmonthcardgift", readsRecords(collectAll, refused));
}

}  // namespace service
