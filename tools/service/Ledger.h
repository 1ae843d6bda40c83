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
/// How many such keys an account keeps, the oldest forgotten first: far more than a game asks after at once.
inline constexpr size_t kPurchaseKeysKept = 32;
/// Whether the purchase of that key was asked after before it came, and so is not to be made (`purchaseOutcome`).
bool purchaseGivenUp(const Json& account, const std::string& key);
/// Notes that the call bearing the key was answered, and whether it made the purchase: it changed what the account
/// holds.
void notePurchaseAnswered(Json& account, const std::string& key, bool made);
/// Whether the purchase of that key was made, as the account's own record of it says: "made", or "notMade", where the
/// service never answered it, or answered it changing nothing. A key that the service never heard is given up from
/// then on, so that a purchase still on its way that comes after is refused, and the word "notMade" stays true.
std::string purchaseOutcome(Json& account, const std::string& key);
std::string purchaseOutcome(Account account, const std::string& key);
bool purchaseGivenUp(const OtherAccount& account, const std::string& key);
void notePurchaseAnswered(Account account, const std::string& key, bool made);
/// Counts the pieces of the goods bought with gold in the mall (`kMallBought`), by gold id, for the daily tasks that
/// ask for purchases in the mall.
void noteMallPurchase(Json& account, int goldId, int64_t count);
/// Goods that a reward of the service gives and the game then fetches with a goods receipt ("/checkItem").
void oweGoods(Json& account, int goldId, int count);
/// The same for a reward that counts its goods in pieces of the item of a gold id, as the tower's do, where the other
/// rewards count units of the row, each of the row's "num" pieces. Owed apart, so that neither is fetched as the other.
void owePieces(Json& account, int goldId, int64_t pieces);
/// The goods that a stage's first win in a playthrough left owing (`kGameOwed`) are kept by the playthrough's id (the
/// report's "game"), the stage, the gold id, the units. They are that playthrough's alone: only a list or a receipt
/// that names it fetches them. As many playthroughs as `kOwingGamesKept` owe at a time; the goods of one that leaves
/// go to the account's own, so that none is lost.
inline constexpr size_t kOwingGamesKept = 16;
/// Owes the goods of a stage's first win to the playthrough `game`.
void oweToAWin(Json& account, const std::string& game, int64_t stage, int goldId, int64_t count);
/// What the playthrough `game` is owed for its win of `stage`, gold id to units; empty where nothing is.
Json owedToAWin(const Json& account, const std::string& game, int64_t stage);
/// Drops what the playthrough is still owed for its win of `stage`, where its goods come to it anew.
void forgetTheWinsOwing(Json& account, const std::string& game, int64_t stage);
/// Takes `count` units of what the win left owing to the playthrough, all of them or none.
bool receiveFromAWin(Json& account, const std::string& game, int64_t stage, int goldId, int64_t count);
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

/// A record that the service keeps in an account under `member`, of what `keeps` tells the player it holds ("its
/// exchange gifts"), in the `shape` that the service writes it in:
///   int, num, str, bool, any   a whole number, any number, a text, true or false, anything;
///   [S]                        a list whose every entry is S;
///   {S}                        an object whose every value is S, whatever its keys;
///   {a:S,b:T}                  an object whose members of those names, where it holds them, are S and T;
///   S?                         S, or null.
///   S!                         S and never null, within a list or an object: an entry that a route reads through.
/// A list or an object may be null as well, and so may any other value within one, as where a reader made the member
/// and left it.
struct Record {
    const char* member;
    const char* keeps;
    const char* shape;
};

template <class...>
inline constexpr bool kNoJsonOfAnEntry = false;

/// A record of an account, or a place within it, as a route changes it (`recordToChange`, `listRecordToChange`). It
/// reads as the JSON that it holds (`*entry`, `entry->value(...)`), and every write through it is held to the shape
/// that the record gives that place: a value of another shape is the service's fault where it is written
/// (`std::logic_error`, naming the record, the place and the shape to write), where it was found only as the call
/// ended. No `Json&` is to be had of it, which the build says in words where one is asked for: a list changed by its
/// iterators is copied, changed and written whole.
class RecordEntry {
public:
    const Json& operator*() const { return *at_; }
    const Json* operator->() const { return at_; }
    operator const Json&() const { return *at_; }
    /// There is no `Json&` of it: a helper that changes the record takes the entry, and a reader a `const Json&`.
    template <class Held, std::enable_if_t<std::is_same_v<Held, Json>, int> = 0>
    operator Held&() const {
        static_assert(kNoJsonOfAnEntry<Held>,
                      "a record is written through its RecordEntry alone, which holds each value to the record's "
                      "shape: take it as a RecordEntry (RecordEntry kept = recordToChange(account, kLanterns)), read "
                      "it as *kept or kept->value(...), write kept[\"key\"] = value, kept.push_back(value) or kept = "
                      "value, and hand a helper that changes it the RecordEntry, one that reads it a const Json&");
        return *at_;
    }
    /// The member of an object place, made null where the place holds none, as JSON makes it; a null place becomes
    /// an object.
    RecordEntry operator[](std::string_view key) const;
    /// The entry of a list place.
    RecordEntry operator[](size_t index) const;
    /// Writes the place whole.
    RecordEntry& operator=(Json value);
    RecordEntry& operator=(const RecordEntry& other) { return *this = Json(*other); }
    RecordEntry(const RecordEntry&) = default;
    /// Takes the member out of an object place; the same of the entry of a list place.
    void erase(std::string_view key);
    void erase(size_t index);
    /// Adds an entry at the end of a list place, made a list where it is null.
    void push_back(Json value);
    /// The shape that the record gives the place.
    std::string_view shape() const { return shape_; }

private:
    friend struct Registry;
    RecordEntry(Json& at, const Record& record, std::string_view shape, std::string place)
        : at_(&at), record_(&record), shape_(shape), place_(std::move(place)) {}
    /// Refuses, as the service's fault, a value of another shape than `shape` at the place `place`.
    void check(const Json& value, std::string_view shape, const std::string& place) const;

    Json* at_;
    const Record* record_;
    std::string_view shape_;
    /// Where the place stands within the record, as a JSON pointer: empty for the record whole.
    std::string place_;
};
/// The stage starts of the day, the starts held by their tries, the stages won and the goods that rewards left owing.
extern const Record kStageStarts, kStageTries, kStageWins, kOwedGoods;
/// The exchange gifts whose grant the game has told, which the purchase ledger lists; those that a claim passed, and
/// those passed once more to another claim.
extern const Record kUsedGifts, kPassedGifts, kPassedAgainGifts;
/// What it bought in the discount shop and exchanged for credits; its boxes' openings since each one's guarantee, and
/// its draws of them.
extern const Record kDiscountBought, kCreditExchanges, kBoxOpens, kBoxDraws;
/// Its part in each group buy, its month cards, its sign-ins, its funds, its tower's cleared floors, the kills of its
/// treasure hunt and its minutes at the menu.
extern const Record kGroupBuys, kMonthCards, kSignIns, kWelfare, kTowerClears, kHuntKills, kMenuMinutes;
/// The saves of its slots that were looked into, its lucky draws, its community rewards, its best scores on the boards,
/// the gift codes it used, and its VIP gifts and rewards.
extern const Record kInspectedSaves, kLuckyDraw, kCommunityClaims, kBoardScores, kGiftCodes, kVipGifts, kVipRewards;
/// The name that its rankings show, the latest of its forges, the replays it uploaded, its name and its looks.
extern const Record kRankingName, kForges, kReplays, kName, kAvatarId, kAvatarFrameId;
/// The scene and the companion that its showcase shows.
extern const Record kShownScene, kShownCompanion;
/// Its letters, its achievements and the verify token of its login.
extern const Record kMails, kAchievements, kPlayerToken;
/// The receipts it took, the goods owed to its playthroughs and in pieces, and its ledger's version. Its gold and what
/// it spent, its purchases, the goods that its receipts fetched, its special goods and its orders have records too,
/// which the features reach through the purchases' door alone (`goldOf`/`addGold`, `purchasesOf`/`addPurchase`,
/// `receiveGoods`, `specialGoodsOf`/`addSpecialGoods`, `ordersOf` and the functions of the paid orders).
extern const Record kReceiptsTaken, kGameOwed, kOwedPieces, kLedgerVersion;
/// The offers shown to it, the orders it made, its limited gifts' periods, its pieces bought in the mall, its exchanges
/// in the shop, its pop-up gifts' buy logs and states, and its recharge rewards claimed.
extern const Record kShownOffers, kOrdersMade, kLimitGiftPeriods, kMallBought, kShopExchange, kPopGiftBuyLogs,
    kPopGiftStates, kPayActivityClaims, kDayPayClaims;
/// Its daily tasks, the day it last logged in to them and the progress that the game uploaded; its codex.
extern const Record kDayTasks, kDayTaskLogin, kTaskProgress, kCodex;
/// The signs of its stage starts, the stages that each playthrough won, its challenges' best scores and log, its
/// tower's floors, its bosses' hurt and the fight begun.
extern const Record kStageSigns, kPlaythroughWins, kGameWins, kDecisiveScores, kChallengeLog, kTowerFloors, kBossHurt,
    kBossFight;
/// Its world boss: its fights, its damage, its last hit, its best and the difficulty.
extern const Record kWorldBossFights, kWorldBossDamage, kWorldBossLastHit, kWorldBossBest, kWorldBossDifficulty;
/// Its treasure hunt, its generals' training (counted, owed and returned), its story's variables, its notices and its
/// data's state.
extern const Record kHunt, kWashes, kWashesOwed, kWashesReturned, kScriptVariables, kRedDots, kDataState;
/// What it keeps of its games: its cloud's saves and files, its named saves, its slots, its permission, its replays'
/// files.
extern const Record kCloudSaves, kSaveFiles, kCloudSaveFiles, kNamedSaveFiles, kCloudSlots, kCloudPermission,
    kFightFiles;
/// Who it is: its player id, when it was made, whether its id is verified or it is banned, its hall's token, its
/// devices, the device whose number a visitor's account is, the try of its login, and whether it was made from an
/// address that was not its device's holder's; and the phone's number that the hall shows.
extern const Record kPlayerId, kCreateTime, kIdVerified, kBanned, kHallToken, kDevices, kLoginDevice, kAccountTry,
    kMadeElsewhere, kPhone;
/// Every record that the service keeps in an account, each member once. A member that is not among them is one
/// that no route reads.
std::span<const Record* const> accountRecords();
/// Whether `value` is of `shape`; throws `std::logic_error` for a shape that does not read.
bool fitsShape(const Json& value, std::string_view shape);

/// What another player's account shows in the caller's answer, as its name or its looks: the member where it is of its
/// record's shape, else `fallback`, so that a record that a hand left in another shape fails no other player's call.
std::string shownText(const Json& account, const char* member, const std::string& fallback);
int64_t shownNumber(const Json& account, const char* member, int64_t fallback);
/// The same of an object record, as standings read every account: an empty one where it is of another shape.
const Json& shownRecord(const Json& account, const Record& record);
/// The gold that the account has spent, which the spending boards rank by; 0 where a hand left it in another shape.
int64_t goldSpentOf(const Json& account);

/// Thrown where a record of the account is of another shape than the service writes it in, as one edited by hand:
/// the call is refused in words that name the record, and keeps nothing of what it changed, where a library's error
/// would have answered it. A route words it as its own refusals read (`readsRecords`); any other answers it with 500
/// and the same words.
struct UnreadableRecord : Refusal {
    explicit UnreadableRecord(const Record& record, std::string misfit = {});
    const char* member;
    /// For the operator: where within the record it leaves its shape, what it holds there (its kind alone, never its
    /// value, which may be a login) and what the service writes there.
    std::string misfit;
};

/// Tells the operator which record of the call's account is of another shape, so that it can be mended.
/// The account is the caller's, or that of `token` where it is given, as of a login.
void noteUnreadable(const Call& call, const UnreadableRecord& unreadable, const std::string& token = {});
/// The first of the records that the account holds in another shape than the service writes; null when all read.
const Record* misshapenOf(const Json& account, std::initializer_list<const Record*> records);
/// The same of every record (`accountRecords`).
const Record* misshapenOf(const Json& account);
/// The refusal of a call of the account, where one of its records is of another shape; none where all read.
std::optional<UnreadableRecord> unreadableIn(const Json& account);
/// Refuses the call (`UnreadableRecord`) where one of the records is of another shape.
void checkRecords(const Json& account, std::initializer_list<const Record*> records);
/// The same of every record: what `Call::account` does before any route reads the caller's account, so that no
/// route reads a record of another shape, whichever it reads.
void checkRecords(const Json& account);
/// What the service does as a call whose route read the caller's account ends: where the route left a record of it in
/// another shape than `checkRecords` reads, which would refuse every later call of the account, the call is the
/// service's fault (`std::logic_error`, 500) and keeps nothing, and the operator is told which record it was. So is a
/// call whose route added a member that has no record, which no check would read.
void checkWritten(const Call& call);
/// The account's record, an empty one where it has none; refuses the call where it is of another shape.
const Json& recordOf(const Json& account, const Record& record);
/// The same, to change: an empty one is made where it has none.
RecordEntry recordToChange(Json& account, const Record& record);
/// A record of one whole number (`int`): `fallback` where the account holds none; refuses the call where it is of
/// another shape.
int64_t numberRecordOf(const Json& account, const Record& record, int64_t fallback = 0);
/// The same, to write.
void setNumberRecord(Json& account, const Record& record, int64_t value);
/// Whether the account holds the record, and not as null; refuses the call where it is of another shape.
bool holdsRecord(const Json& account, const Record& record);
/// A list record (`[S]`) to change: an empty one is made where it has none; refuses the call where it is of another
/// shape.
RecordEntry listRecordToChange(Json& account, const Record& record);
/// A record of a text (`str`): `fallback` where the account holds none; refuses the call where it is of another shape.
std::string textRecordOf(const Json& account, const Record& record, const std::string& fallback = {});
/// The same, to write.
void setTextRecord(Json& account, const Record& record, const std::string& value);
/// A list record (`[S]`), an empty one where the account holds none; refuses the call where it is of another shape.
const Json& listRecordOf(const Json& account, const Record& record);
/// Any record as the account holds it, null where it holds none; refuses the call where it is of another shape.
const Json& heldRecord(const Json& account, const Record& record);
/// Writes the whole record. A value of another shape than the record's is the service's fault (`std::logic_error`).
void setRecord(Json& account, const Record& record, Json value);
/// Takes the record out of the account.
void dropRecord(Json& account, const Record& record);

/// The same functions for the caller's account (`Call::account`), which reaches its members through them alone.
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
void oweToAWin(Account account, const std::string& game, int64_t stage, int goldId, int64_t count);
Json owedToAWin(const Account& account, const std::string& game, int64_t stage);
void forgetTheWinsOwing(Account account, const std::string& game, int64_t stage);
bool receiveFromAWin(Account account, const std::string& game, int64_t stage, int goldId, int64_t count);
bool receiveGoods(Account account, int goldId, int64_t received, int64_t count, ReceiptOf of = ReceiptOf::OwedFirst);
Json owedGoodsOf(const Account& account);
Json owedPiecesOf(const Account& account);
int64_t specialGoodsOf(const Account& account, int goldId);
const Json& specialGoodsOf(const Account& account);
void addSpecialGoods(Account account, int goldId, int64_t count);
void touchLedger(Account account);
int64_t playerIdOf(Store& store, Account account);
void checkRecords(const Account& account, std::initializer_list<const Record*> records);
void checkRecords(const Account& account);
/// A copy of an account, whose changes are kept nowhere: to try what a change would make of it, or to tell later
/// whether a call changed it.
Json copyOf(const OtherAccount& account);
/// Whether the account holds just what the copy of it holds.
bool unchangedSince(const OtherAccount& account, const Json& copy);
RecordEntry recordToChange(Account account, const Record& record);
int64_t numberRecordOf(const Account& account, const Record& record, int64_t fallback = 0);
void setNumberRecord(Account account, const Record& record, int64_t value);
bool holdsRecord(const Account& account, const Record& record);
RecordEntry listRecordToChange(Account account, const Record& record);
std::string textRecordOf(const Account& account, const Record& record, const std::string& fallback = {});
void setTextRecord(Account account, const Record& record, const std::string& value);
const Json& listRecordOf(const Account& account, const Record& record);
const Json& heldRecord(const Account& account, const Record& record);
void setRecord(Account account, const Record& record, Json value);
void dropRecord(Account account, const Record& record);

/// The reading ones for another player's account (`Call::peekAccount`), which reaches its records through them alone.
/// They read the caller's too, which converts to one: each is written once, for both.
int vipLevelIn(const Json& levels, const OtherAccount& account);
int vipLevelOf(const Call& call, const OtherAccount& account);
int64_t fenPaid(const OtherAccount& account);
std::string shownText(const OtherAccount& account, const char* member, const std::string& fallback);
int64_t shownNumber(const OtherAccount& account, const char* member, int64_t fallback);
const Json& shownRecord(const OtherAccount& account, const Record& record);
int64_t goldSpentOf(const OtherAccount& account);
const Record* misshapenOf(const OtherAccount& account, std::initializer_list<const Record*> records);
const Json& recordOf(const OtherAccount& account, const Record& record);
/// Whether the account holds the record at all, in whatever shape.
bool shownHolds(const OtherAccount& account, const Record& record);
std::optional<UnreadableRecord> unreadableIn(const OtherAccount& account);

/// {"code": 1} with these members.
Json accepted(Json members = Json::object());
/// {"code": -1} with the words that the game shows. The game sends such a request again later, as the words of a busy
/// service ask it to.
Json declined(const std::string& message);
/// The same, marked `"final": true`: a decline that the same request meets however often it is sent, of a login, a
/// receipt or a payment's report, on which the game lets go of what it kept to send.
Json declinedForGood(const std::string& message);

}  // namespace service
