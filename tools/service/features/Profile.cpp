#include <algorithm>
#include <optional>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kSignedOk = 0, kSignedRefused = 1;
constexpr int kUnread = 0, kRead = 1;
constexpr size_t kLongestCode = 32;

Json refusedSigned(const std::string& message) {
    return Json{{"status", kSignedRefused}, {"message", message}};
}

/// What a reward of the service grants of a list of goods ("gold_id", "num"): the mall's goods are owed until the
/// game's receipts fetch them, so that a reply that never reaches the game loses none; special goods are counted here.
void grantGoods(Account account, const Json& goods) {
    for (const Json& each : goods) {
        if (!each.is_object()) continue;
        const int goldId = each.value("gold_id", 0), count = std::max(each.value("num", 1), 0);
        if (count == 0) continue;
        GoldId::isCountedReward(goldId) ? addSpecialGoods(account, goldId, count) : oweGoods(account, goldId, count);
    }
}

// ---- Profile

/// Of the caller's account, or of another player's.
template <class Held>
Json profileOf(const Call& call, const Held& account, int64_t id) {
    return {{"gamePlayerName", shownText(account, "name", "Visitor")},
            {"gamePlayerID", id},
            {"vipLevel", vipLevelOf(call, account)}};
}

/// The caller's own profile, or that of the player with the id that the rankings give, found by it alone.
Reply profile(Call& call) {
    const Json& body = call.json();
    const int64_t wanted = memberOf(body, "gamePlayerID", int64_t{0});
    Account own = call.account();
    if (wanted == 0) return Json{{"status", kSignedOk}, {"data", profileOf(call, own, playerIdOf(call.store, own))}};
    if (const std::optional<OtherAccount> found = call.accountWhere(kPlayerId, wanted))
        return Json{{"status", kSignedOk}, {"data", profileOf(call, *found, wanted)}};
    return refusedSigned("There is no such player.");
}

// ---- Mail

/// Every account finds the letters of the service's table waiting, unread, the first time it looks.
RecordEntry mailsOf(Call& call) {
    Account account = call.account();
    if (!holdsRecord(account, kMails)) {
        Json mails = Json::array();
        for (Json letter : table(call, "mails")) {
            letter["status"] = kUnread;
            letter["received"] = false;
            if (!letter["goods"].is_array()) letter["goods"] = Json::array();
            mails.push_back(letter);
        }
        listRecordToChange(account, kMails) = mails;
    }
    return listRecordToChange(account, kMails);
}

std::optional<RecordEntry> findMail(Call& call) {
    const Json& body = call.json();
    const Json id = memberOf(body, "emailID", Json());
    if (!id.is_number_integer()) return std::nullopt;
    const RecordEntry mails = mailsOf(call);
    for (size_t at = 0; at < mails->size(); ++at)
        if (mails->at(at).value("emailID", -1) == id) return mails[at];
    return std::nullopt;
}

Reply mailList(Call& call) {
    return Json{{"status", kSignedOk}, {"message", mailsOf(call)}};
}

Reply readMail(Call& call) {
    std::optional<RecordEntry> mail = findMail(call);
    if (!mail) return refusedSigned("There is no such letter.");
    (*mail)["status"] = kRead;
    return Json{{"status", kSignedOk}};
}

/// A letter's goods are handed out once.
Reply collectMail(Call& call) {
    std::optional<RecordEntry> mail = findMail(call);
    if (!mail) return refusedSigned("There is no such letter.");
    if ((*mail)->value("received", false) || (*mail)["goods"]->empty())
        return refusedSigned("There is nothing left to collect in this letter.");
    (*mail)["received"] = true;
    (*mail)["status"] = kRead;
    grantGoods(call.account(), (*mail)["goods"]);
    return Json{{"status", kSignedOk}, {"goods", (*mail)["goods"]}};
}

// ---- Gift codes

/// A code of the service's table, once for each account, until it expires.
Reply redeemCode(Call& call) {
    Account account = checkedPlayer(call);
    const std::string code = call.field("code");
    if (code.empty() || code.size() > kLongestCode) return declined("That is not a gift code.");
    const Json gift = findRow(table(call, "gift_codes"), "code", code);
    if (gift.is_null()) return declined("This code is not known.");
    const int64_t expires = gift.value("expires", int64_t{0});
    if (expires != 0 && call.now() * 1000 > expires) return declined("This code has expired.");
    RecordEntry used = recordToChange(account, kGiftCodes);
    if (used->is_object() && used->contains(code)) return declined("You have already used this code.");
    used[code] = call.now();
    const Json goods = gift.value("goods", Json::array());
    grantGoods(account, goods);
    return accepted({{"goods", goods}});
}

// ---- VIP

Json vipState(const Account& account, const Record& record) {
    return recordOf(account, record);
}

/// The VIP screens sign their forms. The spend-rebate tab of the activity screen sends its own form, unsigned but
/// with the account's token, and reads the same levels by other names.
bool fromRebateTab(const Call& call) {
    return call.field("validateCode").empty();
}

Account vipPlayer(const Call& call) {
    return fromRebateTab(call) ? call.account() : checkedPlayer(call);
}

Reply vipLevels(Call& call) {
    const Account& account = vipPlayer(call);
    const Json taken = vipState(account, kVipRewards), bought = vipState(account, kVipGifts);
    const int reached = vipLevelOf(call, account);
    Json levels = Json::array(), claimable = Json::array();
    for (Json level : table(call, "vip_levels")) {
        const int number = level.value("level", 0);
        const std::string id = std::to_string(number);
        level["rewardTaken"] = taken.contains(id);
        level["giftBought"] = bought.contains(id);
        if (number <= reached && !taken.contains(id)) claimable.push_back(number);
        levels.push_back(level);
    }
    return accepted({{"vipLevel", reached},
                     {"payMoney", yuanPaid(account)},
                     {"levels", levels},
                     {"Level", reached},
                     {"goldNum", yuanPaid(account)},
                     {"getList", claimable}});
}

/// Takes the price of a level's gift from the account, or refuses where it holds too little gold.
std::optional<Reply> payForTheGift(Account account, const Json& level) {
    const int64_t price = level.value("giftPrice", int64_t{0});
    if (goldOf(account) < price) return declined("There is not enough gold.");
    if (price > 0) addGold(account, -price);
    return std::nullopt;
}

/// A level's reward is free once it is reached; its gift costs the gold of the table, once, which `pay` takes (the
/// reward's claim hands none, so that it cannot take any). Either is owed until the game's receipts fetch it: the VIP
/// screen's reply names the goods, which the screen fetches at once, and the rebate tab's carries the ledger, its goods
/// waiting in the mall.
Reply claimVip(Call& call, bool gift, std::optional<Reply> (*pay)(Account, const Json&) = nullptr) {
    Account account = vipPlayer(call);
    const bool rebateTab = fromRebateTab(call);
    const Json level =
        findRow(table(call, "vip_levels"), "level", rebateTab ? call.number("level") : call.number("vipLevel"));
    if (level.is_null()) return declined("There is no such VIP level.");
    if (vipLevelOf(call, account) < level.value("level", 0)) return declined("Reach this VIP level first.");
    const std::string id = std::to_string(level.value("level", 0));
    RecordEntry claimed = recordToChange(account, gift ? kVipGifts : kVipRewards);
    if (claimed->is_object() && claimed->contains(id)) return declined("This is already yours.");
    if (pay)
        if (std::optional<Reply> refused = pay(account, level)) return std::move(*refused);
    claimed[id] = call.now();
    const Json goods = level.value(gift ? "gift" : "reward", Json::array());
    grantGoods(account, goods);
    touchLedger(account);
    if (!rebateTab) return accepted({{"goods", goods}, {"price", pay ? level.value("giftPrice", int64_t{0}) : 0}});
    return accepted({{"saveInfo", ledgerOf(call)}});
}

}  // namespace

void addProfile(Routes& routes) {
    routes.addSigned(RouteKind::GamesOwn, "/getprofile", profile);
    routes.addSigned(RouteKind::GamesOwn, "/getemaillist", mailList);
    routes.addSigned(RouteKind::Players, "/reademail", readMail);
    routes.addSigned(RouteKind::OwedGrant, "/getemailgoods", readsRecords(collectMail, refusedSigned));
    routes.add(RouteKind::OwedGrant, "/giftcode/redeem", readsRecords(redeemCode, declined));
    routes.add(RouteKind::Players, "/getuservipinfo", vipLevels);
    routes.add(RouteKind::OwedGrant, "/getvipreward",
               readsRecords([](Call& call) { return claimVip(call, false); }, declined));
    routes.add(RouteKind::OwedGrant, "/exchangevipgift",
               readsRecords([](Call& call) { return claimVip(call, true, payForTheGift); }, declined));
}

}  // namespace service
