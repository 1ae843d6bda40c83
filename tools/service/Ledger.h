#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "data/codes/GoldId.h"
#include "service/Call.h"
#include "service/ChinaTime.h"
#include "service/RecordAccess.h"

/// What the features that sell or give something share.
namespace service {

inline constexpr int kStartingGold = 500;

/// The section that leads from each account id that "/getaccountid" gave out to the device that it was given to.
inline constexpr const char* kAccountIdDevices = Store::kAccountIdDevices;

/// Where the store keeps the weeks that the sample's dates move by: chosen when the data folder's service first starts
/// and kept, so that what the service remembers of an event keeps to the event's dates on any later day.
inline constexpr const char* kSampleDatesSection = "sampleDates";
inline constexpr const char* kSampleWeeks = "weeks";

/// The rows of the game's "json/<name>.json", the sample's dates moved by the kept weeks; none when it is missing.
Json table(const Call& call, const std::string& name);
/// The same as the baked variant has them, its dates as they stand: for what does not change with the dates.
Json tableIn(const Config& config, const std::string& name);
/// Null when there is no such row.
Json findRow(const Json& rows, const std::string& key, const Json& value);
/// A table's "2025-01-01 00:00:00", which is China time, as seconds since the epoch; 0 when it does not read.
int64_t chinaTimeSeconds(const std::string& text);

/// The account of a form made with the player's three fields, once its "validateCode" is checked.
Account checkedPlayer(const Call& call);
/// The same for a form that begins with "qvid".
Account checkedBuyer(const Call& call);

/// The account's orders in memory, order id to order, to read; they change through `Store::order` alone. A paid one
/// is settled as the commit writes it (`settleOrder`): it leaves memory, and what the features ask of the paid orders
/// is summed in the account. Read those through the functions below, which add the paid orders still in memory.
const Json& ordersOf(const Json& account);

/// The store's `Settle`: takes a paid order into the account's sums, and the buy log of a pop-up gift that ties it;
/// false for an order that is not paid.
bool settleOrder(Json& account, const std::string& payId, Json& order, bool counted);
/// The orders that have left memory, paid all.
int64_t settledOrdersOf(const Json& account);
/// The store's `NameOrders`: the orders that the account made (`/createorder` numbers them on) and those settled.
Store::OrdersNamed ordersNamedIn(const Json& account);
int64_t paidOrdersOf(const Json& account);
/// Fen, of all the paid orders.
int64_t fenPaid(const Json& account);
/// The fen of the settled orders alone, as the account's row keeps them.
int64_t fenSettled(const Json& account);
/// The whole yuan of all the paid orders: what the VIP level is reckoned from, and what every reply of it names.
int64_t yuanPaid(const Json& account);
/// The highest level of the VIP table ("vip_levels") that the yuan paid reach; 0 below the first. Every route that
/// reports a level or lets goods wait for one reads this.
int vipLevelOf(const Call& call, const Json& account);
/// The same against the VIP table read once, for a reply that names the levels of many players.
int vipLevelIn(const Json& levels, const Json& account);
/// Fen paid from the moment `begin` to `end`, both included, on each China day, by the day; a day with no payment in
/// the period has no entry, nor has an account that the store lacks. The days that the period holds whole come from
/// the account's sums, the one or two that it cuts from the settled orders paid on them alone
/// (`Store::settledOrdersPaid`), and the paid orders still in memory are added: the cost follows what was paid on the
/// days cut, not the account's history.
std::map<int64_t, int64_t> fenPaidByDay(const Store& store, const std::string& token, int64_t begin, int64_t end);
/// The goods ids of the paid orders, each once.
std::set<int64_t> paidGoodsOf(const Json& account);
/// The paid orders of an activity's goods ("activityID", -1 for none), by their "giftType".
Json paidInActivity(const Json& account, int64_t activityId);
/// What the order that a buy log of a pop-up gift (`kPopGiftBuyLogs`) ties says of it once it is settled.
inline constexpr const char* kTiedPopGift = "popGift";
/// The settled orders that a buy log tied to the pop-up gift.
int64_t settledPopGiftOrders(const Json& account, int giftId);
/// The purchases of the pop-up gift that count against its "buy_count": those with yuanbao, the orders that a buy log
/// tied to it and that are paid, and those of them in flight (but `except`), so that two devices cannot both buy the
/// last one.
int64_t popGiftPurchases(const Call& call, const Json& account, int giftId, const std::string& except = {});

int64_t goldOf(const Json& account);
/// The same, none while the service keeps no gold for the account.
std::optional<int64_t> goldKeptBy(const Json& account);
void addGold(Json& account, int64_t amount);
int purchasesOf(const Json& account, int goldId);
void addPurchase(Json& account, int goldId, int count = 1);
/// How long an order that the service recorded and that is not paid holds its goods against their limit, from the
/// moment it was recorded ("recordedAt"): longer than a payment sheet stays open. An order that has not been paid by
/// then lapses, and its goods may be ordered again; its payment, should it still come, is credited.
inline constexpr int64_t kUnpaidOrderHolds = 30 * 60;
/// The account's orders in flight of which `of` holds: recorded, not paid, not cancelled by the player, and not lapsed.
/// `except` is left out: the order that is being recorded.
int64_t ordersInFlight(const Call& call, const Json& account, const std::function<bool(const Json& order)>& of,
                       const std::string& except = {});
/// How many of a limited gift ("id", "buy_limit" and "time_limit": 0 for the account's life, 1 a day, 2 a week, 3 a
/// month of China's calendar) the account may still buy in the period that holds now: the purchases of the period and
/// the orders of it in flight (but `except`) count against it, so that two devices cannot both order the last one.
int64_t limitedPurchasesLeft(const Call& call, const Json& account, const Json& gift, const std::string& except = {});
/// The same, once the account has noted its purchases at the start of that period, which its later ones are counted
/// from.
int64_t markLimitedPeriod(const Call& call, Json& account, const Json& gift);
/// A pack of the direct shop's limit as a limited gift's: its "times" in the period of its "goodType" (1 for the
/// account's life, then a day, a week and a month).
Json directShopLimit(const Json& pack);
/// A limited gift of "json/good_charge_limit" as "/getuserlimitgift" lists it, with its "sum_limit" left.
Json limitGiftEntry(const Call& call, const Json& account, const Json& gift, const std::string& except = {});
/// A pack of "json/direct_shop" as "/getActDirectShop" lists it, with its "extimes" taken.
Json directShopEntry(const Call& call, const Json& account, const Json& pack, const std::string& except = {});
/// The header by which the game names a purchase that it asks for, a key of its own drawn for each, so that it can ask
/// after it where the answer did not come: the service keeps, by that key, whether it made the purchase.
inline constexpr const char* kPurchaseKeyHeader = "purchase-key";
/// How many keys of answered purchases an account keeps, each with its first answer, the oldest forgotten first: far
/// more than a game asks after at once.
inline constexpr size_t kPurchaseKeysKept = 32;
/// How long an account keeps a key that was given up, however many purchases come after it: a purchase reaches the
/// service within the game's time-outs of its request, or held on its way for minutes at the most, so that a day is
/// far past the last moment at which the purchase of a key given up can still come.
inline constexpr int64_t kGivenUpKeptSeconds = 24 * 60 * 60;
/// Whether the purchase of that key was asked after before it came, and so is not to be made (`purchaseOutcome`).
bool purchaseGivenUp(const Json& account, const std::string& key);
/// The first answer to the purchase of that key, where the account keeps it ("status", "type" and "body"): the same
/// key sent again is answered so, and nothing more is made.
std::optional<Json> firstPurchaseAnswer(const Json& account, const std::string& key);
/// Whether the purchase of that key was answered, its answer kept or not, as by a service that kept none.
bool purchaseAnswered(const Json& account, const std::string& key);
/// Notes that the call bearing the key was answered, whether it made the purchase (it changed what the account holds)
/// and its answer, none for one that sent a file.
void notePurchaseAnswered(Json& account, const std::string& key, bool made, const Json& answer, int64_t now);
/// Whether the purchase of that key was made, as the account's own record of it says: "made", or "notMade", where the
/// service never answered it, or answered it changing nothing. A key that the service never heard is given up from
/// then on, so that a purchase still on its way that comes after is refused, and the word "notMade" stays true.
std::string purchaseOutcome(Json& account, const std::string& key, int64_t now);
std::string purchaseOutcome(Account account, const std::string& key, int64_t now);
bool purchaseGivenUp(const OtherAccount& account, const std::string& key);
std::optional<Json> firstPurchaseAnswer(const OtherAccount& account, const std::string& key);
bool purchaseAnswered(const OtherAccount& account, const std::string& key);
void notePurchaseAnswered(Account account, const std::string& key, bool made, const Json& answer, int64_t now);
/// Counts the pieces of the goods bought with gold in the mall (`kMallBought`), by gold id, for the daily tasks that
/// ask for purchases in the mall.
void noteMallPurchase(Json& account, int goldId, int64_t count);
/// Goods that a reward of the service gives and the game then fetches with a goods receipt ("/checkItem").
void oweGoods(Json& account, int goldId, int count);
/// The same for a reward that counts its goods in pieces of the item of a gold id, as the tower's do, where the other
/// rewards count units of the row, each of the row's "num" pieces. Owed apart, so that neither is fetched as the other.
void owePieces(Json& account, int goldId, int64_t pieces);
/// The goods that a stage's win in a playthrough left owing, its first or a signed start's (`kGameOwed`), are kept by
/// the playthrough's id (the report's "game"), the win (`winKey`), the gold id, the units. They are that win's alone:
/// only a list or a receipt that names its playthrough fetches them, and only a game whose save names its battle takes
/// them. They are never moved to another playthrough or to the account, nor forgotten: a playthrough owes for
/// `kWinsOwingKept` wins at most whose goods no game has taken, and a report that would owe for one more is refused.
inline constexpr size_t kWinsOwingKept = 64;
/// How many wins the playthrough `game` is owed the goods of.
size_t winsOwing(const Json& account, const std::string& game);
/// The key of a stage's win: the stage and the battle ("12/<battle>"), or the stage alone for an older game's report,
/// which names no battle.
std::string winKey(int64_t stage, const std::string& battle);
/// The stage and the battle of a win's key.
std::pair<int64_t, std::string> wonIn(const std::string& win);
/// Owes the goods of a stage's win to the playthrough `game`.
void oweToAWin(Json& account, const std::string& game, const std::string& win, int goldId, int64_t count);
/// What the playthrough `game` is owed for its win `win`, gold id to units; empty where nothing is.
Json owedToAWin(const Json& account, const std::string& game, const std::string& win);
/// Drops what the playthrough is still owed for its win `win`, where its goods come to it anew.
void forgetTheWinsOwing(Json& account, const std::string& game, const std::string& win);
/// Takes `count` units of what the win left owing to the playthrough, all of them or none.
bool receiveFromAWin(Json& account, const std::string& game, const std::string& win, int goldId, int64_t count);
/// What a receipt fetches. A game that names nothing is an older one, whose receipts of rewards and of purchases look
/// alike: what a reward left owing goes first, then the purchases.
enum class ReceiptOf { OwedFirst, Purchases, Rewards, Pieces };
/// A receipt for `count` units, all of them or none, by a playthrough that says it has received `received` of the
/// purchases. What a reward left owing is received once for the account. Every playthrough fetches the purchases
/// (each save counts what it received), so for them the service holds the claim to what it sold: false refuses a
/// count below one, a received count below nothing, and bought units beyond the purchases or owed units beyond what
/// is owed. The most that a playthrough has reached is kept for the record.
bool receiveGoods(Json& account, int goldId, int64_t received, int64_t count, ReceiptOf of = ReceiptOf::OwedFirst);
/// The goods that rewards left owing and that no receipt has fetched yet, gold id to units.
Json owedGoodsOf(const Json& account);
/// The same of what they left owing in pieces, gold id to pieces.
Json owedPiecesOf(const Json& account);
int64_t specialGoodsOf(const Json& account, int goldId);
/// All of them, gold id to count.
const Json& specialGoodsOf(const Json& account);
void addSpecialGoods(Json& account, int goldId, int64_t count);
/// Tells the game that its copy of the ledger is out of date.
void touchLedger(Json& account);

/// The purchase ledger as the game reads it: a reply's "saveinfo".
Json ledgerOf(const Call& call);

/// The id by which other players know the account; given on first use, and never changed.
int64_t playerIdOf(Store& store, Json& account);

/// The purchases' door for the caller's account (`Call::account`), which reaches its members through it alone.
const Json& ordersOf(const Account& account);
int64_t settledOrdersOf(const Account& account);
int64_t paidOrdersOf(const Account& account);
int64_t fenSettled(const Account& account);
int64_t yuanPaid(const Account& account);
std::set<int64_t> paidGoodsOf(const Account& account);
Json paidInActivity(const Account& account, int64_t activityId);
int64_t settledPopGiftOrders(const Account& account, int giftId);
int64_t popGiftPurchases(const Call& call, const Account& account, int giftId, const std::string& except = {});
int64_t goldOf(const Account& account);
std::optional<int64_t> goldKeptBy(const Account& account);
void addGold(Account account, int64_t amount);
int purchasesOf(const Account& account, int goldId);
void addPurchase(Account account, int goldId, int count = 1);
int64_t ordersInFlight(const Call& call, const Account& account, const std::function<bool(const Json& order)>& of,
                       const std::string& except = {});
int64_t limitedPurchasesLeft(const Call& call, const Account& account, const Json& gift,
                             const std::string& except = {});
int64_t markLimitedPeriod(const Call& call, Account account, const Json& gift);
Json limitGiftEntry(const Call& call, const Account& account, const Json& gift, const std::string& except = {});
Json directShopEntry(const Call& call, const Account& account, const Json& pack, const std::string& except = {});
void noteMallPurchase(Account account, int goldId, int64_t count);
void oweGoods(Account account, int goldId, int count);
void owePieces(Account account, int goldId, int64_t pieces);
void oweToAWin(Account account, const std::string& game, const std::string& win, int goldId, int64_t count);
Json owedToAWin(const Account& account, const std::string& game, const std::string& win);
size_t winsOwing(const Account& account, const std::string& game);
void forgetTheWinsOwing(Account account, const std::string& game, const std::string& win);
bool receiveFromAWin(Account account, const std::string& game, const std::string& win, int goldId, int64_t count);
bool receiveGoods(Account account, int goldId, int64_t received, int64_t count, ReceiptOf of = ReceiptOf::OwedFirst);
Json owedGoodsOf(const Account& account);
Json owedPiecesOf(const Account& account);
int64_t specialGoodsOf(const Account& account, int goldId);
const Json& specialGoodsOf(const Account& account);
void addSpecialGoods(Account account, int goldId, int64_t count);
void touchLedger(Account account);
int64_t playerIdOf(Store& store, Account account);

/// The reading ones for another player's account (`Call::peekAccount`); they read the caller's too.
int vipLevelIn(const Json& levels, const OtherAccount& account);
int vipLevelOf(const Call& call, const OtherAccount& account);
int64_t fenPaid(const OtherAccount& account);

/// {"code": 1} with these members.
Json accepted(Json members = Json::object());
/// {"code": -1} with the words that the game shows. The game sends such a request again later, as the words of a busy
/// service ask it to.
Json declined(const std::string& message);
/// The same, marked `"final": true`: a decline that the same request meets however often it is sent, of a login, a
/// receipt or a payment's report, on which the game lets go of what it kept to send.
Json declinedForGood(const std::string& message);

}  // namespace service
