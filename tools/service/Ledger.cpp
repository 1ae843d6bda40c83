/*
 * Keeps an account's books in its JSON row (gold, purchases, orders, goods owed, period limits,
 * purchase keys) and ties the row's members to written shapes. The shapes are parsed as they are
 * used: `misfitIn` walks a value beside its shape, `checkRecords` throws `UnreadableRecord` at the
 * first misfit, and `RecordEntry` refuses a write that would break the shape. Readers such as
 * `recordOf` check before they hand anything out, while the `shown...` functions fall back to a
 * default instead of throwing. Paid orders count in two places, as sums under `paidOrders` once
 * settled and as rows under `orders` until then, so the totals add both. The work is done on plain
 * `Json`; the overloads for `Account` and `OtherAccount` unwrap their argument through `Registry`
 * and pass it on.
 */
#include "service/Ledger.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <set>

#include "core/SampleDates.h"
#include "service/Digests.h"

namespace service {

/// What reaches the JSON of an account: the registry alone, beside the store and the call that hands it out.
struct Registry {
    // Gives a changeable `Json` even from a const `Account`, so the constness of the handle does
    // not guard the data. Whether an overload may write shows in the `Json` function that it
    // calls.
    static Json& held(const Account& account) { return *account.held_; }
    // Const here, so handing an `OtherAccount` to a function that changes the account does not
    // compile.
    static const Json& held(const OtherAccount& account) { return *account.held_; }
    /// The account's row as the store keeps it, to read; null where it has none.
    static const Json* rowOf(const Store& store, const std::string& token) { return store.peekAccountRow(token); }
    /// The record whole, to change through its shape.
    static RecordEntry entryOf(Json& kept, const Record& record) { return RecordEntry(kept, record, record.shape, {}); }
};

namespace {

/// The account's sums of its settled orders: their count and fen, the fen by China day, and the orders by goods id, by
/// activity and gift type, and by pop-up gift.
constexpr const char* kPaidOrders = "paidOrders";
constexpr const char *kByDay = "fenByDay", *kGoods = "goods", *kByActivity = "activities", *kPopGifts = "popGifts";
/// An order that no activity's form named.
constexpr int64_t kNoActivity = -1;
constexpr int64_t kFenInYuan = 100;

/// The member, or an empty object.
const Json& objectIn(const Json& object, const std::string& key) {
    // Static, because callers hold the returned reference after this call; a local object would be
    // gone by then.
    static const Json none = Json::object();
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_object() ? *found : none;
}

// A missing member, a null or a text all read as 0, so a caller cannot tell them from a real 0. A
// fraction is cut towards zero: 2.9 reads as 2.
int64_t numberIn(const Json& object, const std::string& key) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_number() ? found->get<int64_t>() : 0;
}

// Takes `sums` by reference and turns whatever is not an object into an empty one, so a member
// just made by `sums[...]`, which is null, can be passed straight in. A key not yet there starts
// from 0: adding 600 to an empty `fen` gives 600, and 100 more gives 700.
void addTo(Json& sums, const std::string& key, int64_t amount) {
    if (!sums.is_object()) sums = Json::object();
    sums[key] = numberIn(sums, key) + amount;
}

// The member has to be the boolean true. A number 1 or the text "true" is of another JSON type and
// compares unequal.
bool isPaid(const Json& order) {
    const auto paid = order.is_object() ? order.find("paid") : order.end();
    return paid != order.end() && *paid == true;
}

int64_t activityOf(const Json& order) {
    const auto found = order.is_object() ? order.find("activityID") : order.end();
    return found != order.end() && found->is_number() ? found->get<int64_t>() : kNoActivity;
}

// A group or an id that is absent reads as 0, but `value` throws a type error where the account or
// the group is something other than an object. `numberIn` is the reader that tolerates those.
int64_t counter(const Json& account, const char* group, int id) {
    return account.value(group, Json::object()).value(std::to_string(id), int64_t{0});
}

// Goes through `recordOf`, so a record of the wrong shape throws `UnreadableRecord` here instead
// of reading as 0.
int64_t counter(const Json& account, const Record& record, int id) {
    return recordOf(account, record).value(std::to_string(id), int64_t{0});
}

/// Where the shape that begins `shape` ends: at the comma or the bracket that closes what holds it, or at the end.
size_t shapeEnd(std::string_view shape) {
    // Counts the brackets open at this point; a comma counts as a separator at depth 0 alone. In
    // `{a:int,b:int},c:int` the first comma is at depth 1 and is passed over, and the one at index
    // 13 ends the first shape.
    int depth = 0;
    for (size_t at = 0; at < shape.size(); ++at) {
        const char letter = shape[at];
        if (letter == '[' || letter == '{') ++depth;
        // The decrement is part of the test. At depth 1 the bracket closes one opened within this
        // shape and the walk goes on; at depth 0 it belongs to whatever holds the shape, so the
        // shape ends before it.
        if ((letter == ']' || letter == '}') && depth-- == 0) return at;
        if (letter == ',' && depth == 0) return at;
    }
    return shape.size();
}

/// The shapes that `{...}` and `{a:S,...}` hold, one by one, each handed with its name (empty for `{S}`).
template <class Each>
bool eachMember(std::string_view members, Each each) {
    while (!members.empty()) {
        const size_t end = shapeEnd(members);
        std::string_view member = members.substr(0, end);
        const size_t colon = member.find(':');
        const size_t opens = member.find_first_of("[{");
        // A colon names the member only where it comes before any bracket. In `taken:{int}` the
        // colon is at 5 and the bracket at 6, so the name is `taken`; in `{day:int}` the bracket
        // comes first, so the colon belongs to the inner shape and the member has no name.
        const bool named = colon != std::string_view::npos && (opens == std::string_view::npos || colon < opens);
        // A false from `each` ends the walk early and becomes the result. Callers use that to stop
        // at the first misfit or the first match.
        if (!each(named ? member.substr(0, colon) : std::string_view(), named ? member.substr(colon + 1) : member))
            return false;
        // Steps over the member and its comma. The last member has no comma, and the `min` keeps
        // the step from running past the end of the view.
        members.remove_prefix(std::min(end + 1, members.size()));
    }
    return true;
}

std::string unreadableWords(const Record& record) {
    return fmt::format("This account's record of {} cannot be read now. Nothing of it is lost; try again later.",
                       record.keeps);
}

// Gives 0 where the section is no object or its number of weeks is missing or not whole, so that
// `table` always has a number to hand to `moveTable`.
int64_t sampleWeeks(const Call& call) {
    const Json& kept = call.store.peek(kSampleDatesSection);
    const auto weeks = kept.is_object() ? kept.find(kSampleWeeks) : kept.end();
    return weeks != kept.end() && weeks->is_number_integer() ? weeks->get<int64_t>() : 0;
}

}  // namespace

namespace {

/// What a value is, in an operator's words: its kind, never what it holds, which may be a login.
const char* kindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_float: return "a fraction";
        // Signed and unsigned integers are separate types in the JSON library; both arrive here.
        default: return "a whole number";
    }
}

/// The key of a member, as a JSON pointer names it.
std::string pointerStep(std::string_view key) {
    std::string step = "/";
    // JSON pointers use `/` to part the steps and `~` to escape, so a key that holds either must
    // be written otherwise: `a/b~c` becomes `/a~1b~0c`.
    for (const char letter : key) step += letter == '~' ? "~0" : letter == '/' ? "~1" : std::string(1, letter);
    return step;
}

/// Where a value within a record first leaves its shape: the JSON pointer to it within the record, what it is and the
/// shape that the service writes there.
struct Misfit {
    // Empty when the misfit is the record itself. Otherwise it is built from the inside outwards,
    // each level of `misfitIn` putting its own step in front.
    std::string at;
    const char* kind;
    // A view into the text of the record's shape, not a copy, so it must not outlive that text;
    // the records here take their shapes from literals.
    std::string_view shape;
};

/// Where `value` first leaves `shape`; none where it is of that shape. Null fits wherever a value within a record
/// stands: a reader that makes an entry and leaves it (`record["taken"][id]`, refused before it writes) leaves it so,
/// and the routes take that for none; but not where the shape ends in `!`, as an entry that a route reads through.
std::optional<Misfit> misfitIn(const Json& value, std::string_view shape) {
    // Kept before the suffixes are cut off, so that a message shows the shape as it is written in
    // the record, `str!` and not `str`.
    const std::string_view whole = shape;
    const auto misfit = [&](bool fits) -> std::optional<Misfit> {
        if (fits) return std::nullopt;
        return Misfit{"", kindOf(value), whole};
    };
    // `!` is taken off before `?`, and `bareShape` does the same; the two must agree, or a shape
    // would be read one way when checking and another when stepping into it.
    if (shape.ends_with('!')) {
        if (value.is_null()) return misfit(false);
        shape.remove_suffix(1);
    }
    // This matters for a value that is a record itself. For entries within a record null is let
    // through before this point is reached, unless their shape ends in `!`.
    if (shape.ends_with('?')) {
        if (value.is_null()) return std::nullopt;
        shape.remove_suffix(1);
    }
    // `int` is strict about the JSON type: 3.0 is stored as a fraction and fails it, though it
    // passes `num`.
    if (shape == "int") return misfit(value.is_number_integer());
    if (shape == "num") return misfit(value.is_number());
    if (shape == "str") return misfit(value.is_string());
    if (shape == "bool") return misfit(value.is_boolean());
    if (shape == "any") return std::nullopt;
    // What is left must be a list or an object. Anything else is a mistake in the shape's text,
    // not in the account, so it throws `logic_error`; it comes to light only once a value is
    // checked against that part of the shape.
    const bool list = shape.starts_with('[') && shape.ends_with(']');
    if (!list && !(shape.starts_with('{') && shape.ends_with('}')))
        throw std::logic_error(fmt::format("no such shape of a record: {}", shape));
    // Without the outer brackets. An empty `[]` or `{}` says nothing of its entries and is
    // refused, and so is a list of several shapes: for `[int,str]` the first shape ends at 3 while
    // the inner text is 7 long.
    const std::string_view inner = shape.substr(1, shape.size() - 2);
    if (inner.empty() || (list && shapeEnd(inner) != inner.size()))
        throw std::logic_error(fmt::format("no such shape of a record: {}", shape));
    std::optional<Misfit> found;
    // Whether the entry fits; where it does not, `found` says where, from the value's own place.
    const auto fits = [&](const Json& entry, std::string_view entryShape, const auto& key) {
        // The assignment in the condition is deliberate: the call goes down into the entry and
        // leaves its misfit in `found`. A null entry fits without going down, unless its shape
        // ends in `!`.
        if ((entry.is_null() && !entryShape.ends_with('!')) || !(found = misfitIn(entry, entryShape))) return true;
        // Puts this level's key before the path found below. With `{{day:int,count:int}}` and the
        // value `{"7":{"day":"x"}}` the path grows from nothing to `/day` and then to `/7/day`.
        found->at = pointerStep(key) + found->at;
        return false;
    };
    if (list) {
        if (!value.is_array()) return misfit(false);
        for (size_t index = 0; index < value.size(); ++index)
            if (!fits(value[index], inner, std::to_string(index))) break;
        // Empty when the loop ran to its end, since an entry that fits leaves `found` without a
        // value.
        return found;
    }
    if (!value.is_object()) return misfit(false);
    // The result of the walk is not needed, because `found` already says whether and where it
    // stopped. Members that the shape does not name are not looked at, so an account may hold more
    // than its shape tells of.
    eachMember(inner, [&](std::string_view name, std::string_view member) {
        if (!name.empty()) {
            // A named member may be absent; a shape says what a member looks like, not that it
            // must be there.
            const auto kept = value.find(std::string(name));
            return kept == value.end() || fits(*kept, member, name);
        }
        // With `{S}` the keys are free, such as ids or days, and the values are held to S one
        // after another.
        for (const auto& [key, entry] : value.items())
            if (!fits(entry, member, key)) return false;
        return true;
    });
    return found;
}

/// The shape without what it says of null: `S!` and `S?` are S.
std::string_view bareShape(std::string_view shape) {
    if (shape.ends_with('!')) shape.remove_suffix(1);
    if (shape.ends_with('?')) shape.remove_suffix(1);
    return shape;
}

/// The shape that a list's shape gives each of its entries (no `key`), or an object's its member `key`: `any` for a
/// member that an object's shape of named members does not name; none where the shape holds no such entries.
std::optional<std::string_view> entryShape(std::string_view shape, std::optional<std::string_view> key) {
    // What the shape says of null concerns the value as a whole and has no bearing on what its
    // entries look like.
    shape = bareShape(shape);
    // Below `any` everything is `any`, at whatever depth and whether reached by name or by index.
    if (shape == "any") return shape;
    const bool list = shape.starts_with('[') && shape.ends_with(']');
    const bool object = shape.starts_with('{') && shape.ends_with('}');
    // Asking a list for a name, or an object for an index, gives none; `RecordEntry` turns that
    // into an error that names the place.
    if (key ? !object : !list) return std::nullopt;
    const std::string_view inner = shape.substr(1, shape.size() - 2);
    if (list) return inner;
    std::optional<std::string_view> found;
    bool named = false;
    eachMember(inner, [&](std::string_view name, std::string_view member) {
        named = named || !name.empty();
        // `{S}` gives S for any key. For `{day:int,count:int}` the key `count` gives `int`, while
        // `sign` matches nothing and ends as `any` below, since the members are named.
        if (name.empty() || name == *key) found = member;
        // False as soon as a shape is found, so the first match wins and the walk stops.
        return !found;
    });
    if (!found && named) return "any";
    return found;
}

}  // namespace

// A shape that cannot be parsed throws out of here instead of giving false.
bool fitsShape(const Json& value, std::string_view shape) {
    return !misfitIn(value, shape);
}

// The last gate before a value is written through a `RecordEntry`. An empty `place` means the
// record itself, where null gets no special leave and must fit the shape on its own.
void RecordEntry::check(const Json& value, std::string_view shape, const std::string& place) const {
    // Null stands for none wherever an entry within a record stands, as `misfitIn` reads it, but where it is marked
    // never to be null.
    if ((!place.empty() && value.is_null() && !shape.ends_with('!')) || fitsShape(value, shape)) return;
    // A `logic_error` and not an `UnreadableRecord`: what is wrong is the value about to be
    // written, not what the account already holds.
    throw std::logic_error(
        fmt::format("the account's {}{} written as {} where its record gives the shape {}: write a "
                    "value of that shape there, or give the record the shape that it keeps in "
                    "accountRecords (tools/service/Ledger.cpp)",
                    record_->member, place.empty() ? "" : " at " + place, kindOf(value), shape));
}

// Makes the member if it is missing, as `operator[]` of the JSON library does, and turns a null
// into an object on the way. Merely stepping to `entry["x"]` therefore leaves a null behind, which
// `misfitIn` accepts for entries not marked `!`.
RecordEntry RecordEntry::operator[](std::string_view key) const {
    const std::optional<std::string_view> shape = entryShape(shape_, key);
    if (!shape || !(at_->is_object() || at_->is_null()))
        throw std::logic_error(
            fmt::format("the account's {}{} holds no member by name: its record gives it the shape {}", record_->member,
                        place_.empty() ? "" : " at " + place_, shape_));
    // The new entry refers to the value inside the account, so a write through it changes the
    // account at once. Its place grows by one step, `/7` to `/7/day`, for use in messages.
    return RecordEntry((*at_)[std::string(key)], *record_, *shape, place_ + pointerStep(key));
}

// Reaches entries that exist: `at` throws for an index past the end instead of lengthening the
// list. New entries go in through `push_back`.
RecordEntry RecordEntry::operator[](size_t index) const {
    const std::optional<std::string_view> shape = entryShape(shape_, std::nullopt);
    if (!shape || !at_->is_array())
        throw std::logic_error(fmt::format("the account's {}{} holds no list: its record gives it the shape {}",
                                           record_->member, place_.empty() ? "" : " at " + place_, shape_));
    return RecordEntry(at_->at(index), *record_, *shape, place_ + "/" + std::to_string(index));
}

RecordEntry& RecordEntry::operator=(Json value) {
    // Checked before anything is stored, so a refused value leaves the old one as it was.
    check(value, shape_, place_);
    *at_ = std::move(value);
    return *this;
}

// Needs no check of the shape, because a missing member fits wherever a name or a key stands. Does
// nothing for a key that is absent or a value that is no object.
void RecordEntry::erase(std::string_view key) {
    if (at_->is_object()) at_->erase(std::string(key));
}

// An index past the end is ignored. The entries behind the erased one move down by one, so indexes
// taken earlier no longer match.
void RecordEntry::erase(size_t index) {
    if (at_->is_array() && index < at_->size()) at_->erase(index);
}

// A null entry becomes a list with its first value, so a caller need not make the list beforehand.
void RecordEntry::push_back(Json value) {
    const std::optional<std::string_view> shape = entryShape(shape_, std::nullopt);
    if (!shape || !(at_->is_array() || at_->is_null()))
        throw std::logic_error(fmt::format("the account's {}{} holds no list: its record gives it the shape {}",
                                           record_->member, place_.empty() ? "" : " at " + place_, shape_));
    // The new entry will stand at the present size, so that index goes into the message; for a
    // null it is 0.
    check(value, *shape, place_ + "/" + std::to_string(at_->size()));
    at_->push_back(std::move(value));
}

// What the player is told that a record keeps, and the shape that the service writes it in. A new member of an
// account has its row here, or no route may read it.
const Record kStageStarts{"stageStarts", "its stage starts", "{{day:int,count:int}}"};
// An example of how a shape reads: the outer braces hold no name, so the keys are free, and each
// value is an object with the named members. `{"12":{"paid":true}}` fits although three members
// are missing; `{"12":{"paid":1}}` fails at `/12/paid`.
const Record kStageTries{"stageTries", "its stage starts", "{{try:str,sign:str,paid:bool,day:int}}"};
const Record kStageWins{"stageWins", "its won stages", "{int}"};
const Record kOwedGoods{"owedGoods", "the goods owed to it", "{int}"};
const Record kUsedGifts{"usedGifts", "its exchange gifts", "{int}"};
const Record kPassedGifts{"passedGifts", "its exchange gifts", "{str}"};
const Record kPassedAgainGifts{"passedAgainGifts", "its exchange gifts", "{bool}"};
const Record kDiscountBought{"discountBought", "its purchases in the mall", "{int}"};
const Record kCreditExchanges{"creditExchanges", "its exchanges", "{{int}}"};
const Record kBoxOpens{"boxOpens", "its boxes", "{int}"};
const Record kBoxDraws{"boxDraws", "its boxes", "int"};
const Record kGroupBuys{"groupBuys", "its group buys",
                        "{{tickets:int,ticketDay:int,bought:[{itemID:int,costNum:int,tickNum:int}]}}"};
const Record kMonthCards{"monthCards", "its month cards", "{{counted:int,lastDay:int,collectedDay:int}}"};
const Record kSignIns{"signIns", "its sign-ins", "{{signs:[int]}}"};
// Three levels of free keys; what stands at the innermost one is not checked at all, so its
// readers must test the types themselves.
const Record kWelfare{"welfare", "its funds", "{{{any}}}"};
const Record kTowerClears{"towerClears", "its tower", "{{any}}"};
const Record kHuntKills{"huntKills", "its treasure hunt", "int"};
const Record kMenuMinutes{"menuMinutes", "its time at the menu", "int"};
const Record kInspectedSaves{"inspectedSaves", "its saves", "{str}"};
const Record kLuckyDraw{
    "luckyDraw", "its draws",
    "{{draws:int,freeTicketDay:int,tickets:int,points:int,taken:{int},log:[{drawDate:int,itemID:int,itemNum:int}]}}"};
const Record kCommunityClaims{"communityClaims", "its community rewards", "{[any]}"};
const Record kBoardScores{"boardScores", "its rankings", "{{at:int,best:int}}"};
const Record kGiftCodes{"giftCodes", "its gift codes", "{int}"};
const Record kVipGifts{"vipGifts", "its VIP rewards", "{int}"};
const Record kVipRewards{"vipRewards", "its VIP rewards", "{int}"};
const Record kRankingName{"rankingName", "its rankings", "str"};
const Record kForges{"forges", "its forging", "[{recipe:int,times:int,at:int}]"};
const Record kReplays{"replays", "its replays", "[str]"};
const Record kName{"name", "its name", "str"};
const Record kAvatarId{"avatar_id", "its looks", "int"};
const Record kAvatarFrameId{"avatar_frame_id", "its looks", "int"};
// The first text is the key in the stored row and need not match the constant's name. Renaming the
// constant changes nothing for accounts, but changing the text would leave what they hold under
// the old key without a record.
const Record kShownScene{"board_id", "its showcase", "int"};
const Record kShownCompanion{"board_man_id", "its showcase", "int"};
const Record kMails{"mails", "its letters", "[{emailID:int,status:int,received:bool,goods:[{gold_id:int,num:int}]}]"};
const Record kAchievements{"achievements", "its achievements", "{any}"};
const Record kPlayerToken{"playerToken", "its login", "str"};

// What it holds and has spent.
const Record kHeldGold{"gold", "its gold", "int"};
// Raised by `addGold` when gold goes out and not lowered when gold comes in, so it is a running
// total of spending and not part of the balance.
const Record kSpentGold{"goldSpent", "its gold", "int"};
const Record kPurchaseCounts{"purchases", "its purchases", "{int}"};
const Record kReceivedGoods{"receivedGoods", "its purchases", "{int}"};
const Record kReceiptsTaken{"receiptsTaken", "its receipts",
                            "[{id:str,goldId:int,units:int,held:bool,pieces:bool,game:str,stage:int,replaced:bool}]"};
// Keyed by game, then by stage, then by goods id: `{"g":{"3":{"501":2}}}` owes two units of 501
// for stage 3 of game `g`. `oweToAWin` fills it and `receiveFromAWin` draws from it.
const Record kGameOwed{"gameOwed", "the goods owed to it", "{{{int}}}"};
const Record kOwedPieces{"owedPieces", "the goods owed to it", "{int}"};
const Record kSpecialGoods{"specialGoods", "its special goods", "{int}"};
const Record kLedgerVersion{"ledgerVersion", "its purchases", "int"};
// Ordered from oldest to newest, since entries are added at the back and dropped from the front.
const Record kPurchaseKeys{"purchaseKeys", "its purchases", "[{key:str,made:bool,givenUp:bool}]"};
const Record kShownOffers{"shownOffers", "its offers", "[any]"};
// The `?` is needed because this record is a single value: null is forgiven without it for lists
// and objects alone.
const Record kOrdersMade{"ordersMade", "its orders", "int?"};
// Names two members, though orders carry others, such as `price`, `goldID` and `paidAt`. Those
// pass unchecked, which is why the code below reads them with `numberIn`.
const Record kOrdersHeld{"orders", "its orders", "{{paid:bool,opened:int}}"};
const Record kOrderRowCount{"orderRows", "its orders", "int"};
// Written by `settleOrder` alone among the functions here. `fenByDay` is keyed by the China day's
// number, and `activities` by activity and then by gift type.
const Record kPaidOrderSums{"paidOrders", "its orders",
                            "{count:int,fen:int,fenByDay:{int},goods:{int},activities:{{int}},popGifts:{int}}"};
// `period` is the number from `periodOf`, and `before` is how many purchases had been made when
// that period was marked.
const Record kLimitGiftPeriods{"limitGiftPeriods", "its limited gifts", "{{before:int,period:int}}"};
const Record kMallBought{"mallBought", "its purchases in the mall", "{int}"};
const Record kShopExchange{"shopExchange", "its exchanges", "{{extimes:int}}"};
// The logs are free in form, so the loops over them test that each is an object before reading it.
const Record kPopGiftBuyLogs{"popGiftBuyLogs", "its offers", "{any}"};
const Record kPopGiftStates{"popGifts", "its offers", "{{pop_status:int,pop_time:int,gold_buys:int}}"};
const Record kPayActivityClaims{"payActivityClaims", "its recharge rewards", "{{bool}}"};
const Record kDayPayClaims{"dayPayClaims", "its recharge rewards", "{{bool}}"};
// What it did.
const Record kDayTasks{"dayTasks", "its daily tasks",
                       "{{since:int,tasks:[int],scores:[int],mallBefore:{int},paidBefore:{int}}}"};
const Record kDayTaskLogin{"dayTaskLogin", "its daily tasks", "int"};
const Record kTaskProgress{"taskProgress", "its daily tasks", "[any]"};
const Record kCodex{"codex", "its codex", "{tasks:{any},grades:{any}}"};
const Record kStageSigns{"stageSigns", "its stage starts", "{str}"};
const Record kPlaythroughWins{"playthroughWins", "its won stages", "[int]"};
// Each entry is read through for its game: none of them null, nor its game.
const Record kGameWins{"gameWins", "its won stages", "[{game:str!,wins:[int]}!]"};
const Record kDecisiveScores{"decisiveScores", "its challenges", "{int}"};
const Record kChallengeLog{"challengeLog", "its challenges", "[any]"};
const Record kTowerFloors{"towerFloors", "its tower", "{int}"};
const Record kBossHurt{"bossHurt", "its bosses", "{int}"};
const Record kBossFight{"bossFight", "its bosses", "{bossID:int,since:int}"};
const Record kWorldBossFights{"worldBossFights", "its world boss", "{{int}}"};
const Record kWorldBossDamage{"worldBossDamage", "its world boss", "{int}"};
const Record kWorldBossLastHit{"worldBossLastHit", "its world boss", "{int}"};
const Record kWorldBossBest{"worldBossBest", "its world boss", "{int}"};
const Record kWorldBossDifficulty{"worldBossDifficulty", "its world boss", "int"};
const Record kHunt{"hunt", "its treasure hunt", "{signs:[int],lastSign:int,tasks:[int],shop:{int},actShop:{int}}"};
const Record kWashes{"washes", "its generals' training", "{int}"};
const Record kWashesOwed{
    "washesOwed", "its generals' training",
    "[{id:str,hid:int,counted:bool,price:int,gold:bool,goods:int,attribute:any,guoziInfo:any,game:str}]"};
const Record kWashesReturned{"washesReturned", "its generals' training",
                             "[{id:str,hid:int,counted:bool,price:int,gold:bool,goods:int}]"};
const Record kScriptVariables{"scriptVariables", "its story's progress", "{any}"};
const Record kRedDots{"redDots", "its notices", "any"};
const Record kDataState{"dataState", "its data's state", "{int}"};
// What it keeps of its games.
const Record kCloudSaves{"cloudSaves", "its saves", "{{{any}}}"};
const Record kSaveFiles{"saveFiles", "its saves", "{{{any}}}"};
const Record kCloudSaveFiles{"cloudSaveFiles", "its saves", "{{str}}"};
const Record kNamedSaveFiles{"namedSaveFiles", "its saves", "{str}"};
const Record kCloudSlots{"cloudSlots", "its saves", "bool"};
const Record kCloudPermission{"cloudPermission", "its saves", "int"};
const Record kFightFiles{"fightFiles", "its replays", "{[{file:str}]}"};
// Who it is.
const Record kPlayerId{"playerID", "its player id", "int"};
const Record kCreateTime{"createTime", "its login", "int"};
const Record kIdVerified{"idVerified", "its login", "bool"};
const Record kBanned{"banned", "its login", "bool"};
const Record kHallToken{"hallToken", "its login", "str"};
const Record kDevices{"devices", "its devices", "{day:int,ids:{bool}}"};
// The key comes from `Store`, so that the store and this table cannot drift apart on its name.
const Record kLoginDevice{Store::kVisitorDevice, "its devices", "str"};
const Record kAccountTry{Store::kLoginTry, "its login", "str"};
const Record kMadeElsewhere{"madeFromElsewhere", "its login", "bool"};
const Record kPhone{"phone", "its phone's number", "str"};

namespace {

// Holds pointers to the records above, in the order in which a whole account is checked; the first
// misfit in this order is the one reported. A new record must be added here as well as defined:
// left out, its member makes `checkWritten` throw once a route adds it, and the `shown...`
// functions give their fallback for it.
const std::vector<const Record*> kAccountRecords = [] {
    std::vector<const Record*> all{
        &kStageStarts,      &kStageTries,     &kStageWins,       &kOwedGoods,   &kUsedGifts,    &kPassedGifts,
        &kPassedAgainGifts, &kDiscountBought, &kCreditExchanges, &kBoxOpens,    &kBoxDraws,     &kGroupBuys,
        &kMonthCards,       &kSignIns,        &kWelfare,         &kTowerClears, &kHuntKills,    &kMenuMinutes,
        &kInspectedSaves,   &kLuckyDraw,      &kCommunityClaims, &kBoardScores, &kGiftCodes,    &kVipGifts,
        &kVipRewards,       &kRankingName,    &kForges,          &kReplays,     &kName,         &kAvatarId,
        &kAvatarFrameId,    &kShownScene,     &kShownCompanion,  &kMails,       &kAchievements, &kPlayerToken};
    all.insert(all.end(), {&kHeldGold, &kSpentGold, &kPurchaseCounts, &kReceivedGoods, &kReceiptsTaken, &kGameOwed,
                           &kOwedPieces, &kSpecialGoods, &kLedgerVersion, &kPurchaseKeys});
    all.insert(all.end(),
               {&kShownOffers, &kOrdersMade, &kOrdersHeld, &kOrderRowCount, &kPaidOrderSums, &kLimitGiftPeriods,
                &kMallBought, &kShopExchange, &kPopGiftBuyLogs, &kPopGiftStates, &kPayActivityClaims, &kDayPayClaims});
    all.insert(all.end(), {&kDayTasks, &kDayTaskLogin, &kTaskProgress, &kCodex});
    all.insert(all.end(), {&kStageSigns, &kPlaythroughWins, &kGameWins, &kDecisiveScores, &kChallengeLog, &kTowerFloors,
                           &kBossHurt, &kBossFight});
    all.insert(all.end(),
               {&kWorldBossFights, &kWorldBossDamage, &kWorldBossLastHit, &kWorldBossBest, &kWorldBossDifficulty});
    all.insert(all.end(),
               {&kHunt, &kWashes, &kWashesOwed, &kWashesReturned, &kScriptVariables, &kRedDots, &kDataState});
    all.insert(all.end(), {&kCloudSaves, &kSaveFiles, &kCloudSaveFiles, &kNamedSaveFiles, &kCloudSlots,
                           &kCloudPermission, &kFightFiles});
    all.insert(all.end(), {&kPlayerId, &kCreateTime, &kIdVerified, &kBanned, &kHallToken, &kDevices, &kLoginDevice,
                           &kAccountTry, &kMadeElsewhere, &kPhone});
    return all;
}();

}  // namespace

// A view of a vector that lives as long as the program, so callers may keep it.
std::span<const Record* const> accountRecords() {
    return kAccountRecords;
}

// The player is told what the record keeps, in plain words. The member's name and the misfit stay
// in the exception for the log that the operator reads.
UnreadableRecord::UnreadableRecord(const Record& record, std::string misfit)
    : Refusal(kServerError, unreadableWords(record)), member(record.member), misfit(std::move(misfit)) {}

// Prints and does not throw. An empty `token` means the account of the call itself, and the log
// carries `tokenMark` of the token instead of the token.
void noteUnreadable(const Call& call, const UnreadableRecord& unreadable, const std::string& token) {
    fmt::print(stderr,
               "[service] to mend by hand: the account {}'s {} is of another shape than the service writes ({}): {} "
               "refused until it is mended\n",
               tokenMark(token.empty() ? call.token() : token), unreadable.member, unreadable.misfit, call.path);
}

namespace {

/// Where the account holds the record in another shape. A list or an object may be null, as where a reader made the
/// member and left it (`account["x"].items()`): the routes take that for none.
std::optional<Misfit> misfitOf(const Json& account, const Record& record) {
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    if (kept == account.end()) return std::nullopt;
    // The first character tells a list or an object from a single value. A null under `int` or
    // `str` is therefore still a misfit, unless the shape itself allows it.
    const bool structured = record.shape[0] == '[' || record.shape[0] == '{';
    if (structured && kept->is_null()) return std::nullopt;
    return misfitIn(*kept, record.shape);
}

bool misshapen(const Json& account, const Record& record) {
    return misfitOf(account, record).has_value();
}

UnreadableRecord unreadable(const Json& account, const Record& record) {
    // Looks the misfit up again to say where it is, giving text such as `/7/day holds a text where
    // the service writes int`. Where nothing is wrong the exception is made without that detail.
    const std::optional<Misfit> misfit = misfitOf(account, record);
    if (!misfit) return UnreadableRecord(record);
    return UnreadableRecord(
        record, fmt::format("{} holds {} where the service writes {}", misfit->at.empty() ? "the record" : misfit->at,
                            misfit->kind, misfit->shape));
}

}  // namespace

// Gives the first misfit in the order that the caller listed the records, or null when all of them
// fit.
const Record* misshapenOf(const Json& account, std::initializer_list<const Record*> records) {
    const auto found = std::ranges::find_if(records, [&](const Record* record) { return misshapen(account, *record); });
    return found != records.end() ? *found : nullptr;
}

// Checks the members that have a record. One without a record is not noticed here; `checkWritten`
// looks for those.
const Record* misshapenOf(const Json& account) {
    const auto found =
        std::ranges::find_if(kAccountRecords, [&](const Record* record) { return misshapen(account, *record); });
    return found != kAccountRecords.end() ? *found : nullptr;
}

// Returns the exception instead of throwing it, so that a caller can look at an account's state
// and go on.
std::optional<UnreadableRecord> unreadableIn(const Json& account) {
    const Record* misshapen = misshapenOf(account);
    if (!misshapen) return std::nullopt;
    return unreadable(account, *misshapen);
}

namespace {

/// The member where the account holds it in its record's shape; null where it does not.
const Json* readableMember(const Json& account, const char* member) {
    const auto kept = account.is_object() ? account.find(member) : account.end();
    if (kept == account.end()) return nullptr;
    const auto record = std::ranges::find_if(
        kAccountRecords, [&](const Record* record) { return std::string_view(record->member) == member; });
    // A member without a record counts as unreadable, even if it is there. The shape is asked for
    // directly, so a list or an object that is null is refused too, and callers fall back to their
    // default.
    return record != kAccountRecords.end() && fitsShape(*kept, (*record)->shape) ? &*kept : nullptr;
}

}  // namespace

// For showing an account where one damaged member should not fail the whole answer: an absent,
// misshapen or non-text member gives `fallback`.
std::string shownText(const Json& account, const char* member, const std::string& fallback) {
    const Json* kept = readableMember(account, member);
    return kept && kept->is_string() ? kept->get<std::string>() : fallback;
}

int64_t shownNumber(const Json& account, const char* member, int64_t fallback) {
    const Json* kept = readableMember(account, member);
    // `holdsWhole` is asked before `get`, because an integer that passes the shape `int` may be
    // unsigned and too large for the signed type.
    return kept && kept->is_number_integer() && holdsWhole<int64_t>(*kept) ? kept->get<int64_t>() : fallback;
}

const Json& shownRecord(const Json& account, const Record& record) {
    static const Json none = Json::object();
    const Json* kept = readableMember(account, record.member);
    // Gives objects alone: a record that is a list comes back as the empty object even when it is
    // in order.
    return kept && kept->is_object() ? *kept : none;
}

int64_t goldSpentOf(const Json& account) {
    return shownNumber(account, "goldSpent", 0);
}

void checkRecords(const Json& account, std::initializer_list<const Record*> records) {
    if (const Record* misshapen = misshapenOf(account, records)) throw unreadable(account, *misshapen);
}

void checkRecords(const Json& account) {
    if (std::optional<UnreadableRecord> refused = unreadableIn(account)) throw *refused;
}

// Looks at the account's row as it now stands in the store, first for members without a record and
// then for shapes. It does not change the row; it logs and throws, and putting the row back is
// left to whoever catches that. A call whose account was not checked on reading is passed over.
void checkWritten(const Call& call) {
    if (!call.accountChecked) return;
    const Json* held = Registry::rowOf(call.store, call.token());
    // A member that the route added and that no record holds would escape the check of every later call.
    if (held && held->is_object())
        for (const auto& [member, value] : held->items())
            if (std::ranges::find(call.membersRead, member) == call.membersRead.end() &&
                std::ranges::none_of(kAccountRecords, [&](const Record* record) { return record->member == member; })) {
                fmt::print(stderr,
                           "[service] {} wrote the account {}'s {}, which has no record in accountRecords: undone\n",
                           call.path, tokenMark(call.token()), member);
                // The log above carries the account's mark; this text names the path and the
                // member alone.
                throw std::logic_error(
                    fmt::format("{} wrote {}, which has no record in accountRecords", call.path, member));
            }
    // All the records are checked, not just those that the route touched, and an account without a
    // row has nothing to check.
    const std::optional<UnreadableRecord> refused = held ? unreadableIn(*held) : std::nullopt;
    if (!refused) return;
    fmt::print(stderr, "[service] {} wrote the account {}'s {} in another shape than the service reads ({}): undone\n",
               call.path, tokenMark(call.token()), refused->member, refused->misfit);
    throw std::logic_error(
        fmt::format("{} wrote {} in another shape than the service reads", call.path, refused->member));
}

// Checks first, so what comes back is either in shape or empty. A missing or null record gives a
// shared empty object, and so does a record that is a list; lists are read through `listRecordOf`.
const Json& recordOf(const Json& account, const Record& record) {
    checkRecords(account, {&record});
    return objectIn(account, record.member);
}

RecordEntry recordToChange(Json& account, const Record& record) {
    // Comes before the member is touched, so a record that cannot be read is refused as it is and
    // not overwritten or added to.
    checkRecords(account, {&record});
    Json& kept = account[record.member];
    // A new member, or one that a reader left null, becomes an empty object so that the entry can
    // be stepped into. List records need `listRecordToChange`, which makes an array here.
    if (kept.is_null()) kept = Json::object();
    return Registry::entryOf(kept, record);
}

// The fallback stands for a missing member and for a null under `int?`; a number in the wrong
// shape throws instead.
int64_t numberRecordOf(const Json& account, const Record& record, int64_t fallback) {
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() && kept->is_number_integer() ? kept->get<int64_t>() : fallback;
}

void setNumberRecord(Json& account, const Record& record, int64_t value) {
    // The old value is checked even though it is about to be replaced, so an unreadable record is
    // not silently written over.
    checkRecords(account, {&record});
    account[record.member] = value;
}

// A null counts as not held. `shownHolds` differs: it counts a null and checks no shape.
bool holdsRecord(const Json& account, const Record& record) {
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() && !kept->is_null();
}

RecordEntry listRecordToChange(Json& account, const Record& record) {
    checkRecords(account, {&record});
    Json& kept = account[record.member];
    if (kept.is_null()) kept = Json::array();
    return Registry::entryOf(kept, record);
}

std::string textRecordOf(const Json& account, const Record& record, const std::string& fallback) {
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() && kept->is_string() ? kept->get<std::string>() : fallback;
}

// Gives an empty list for a missing or null record, and also for a record that is an object.
const Json& listRecordOf(const Json& account, const Record& record) {
    static const Json none = Json::array();
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() && kept->is_array() ? *kept : none;
}

// Gives the record as it is, of whatever kind, and null for a missing one, so a caller can tell a
// missing record from an empty one. `recordOf` and `listRecordOf` blur that difference.
const Json& heldRecord(const Json& account, const Record& record) {
    static const Json none;
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() ? *kept : none;
}

// Tests twice: what is held must be readable, and the new value must fit. Null does not fit
// `{int}` or `[any]`, so a record is cleared with `dropRecord` and not by setting it to null.
void setRecord(Json& account, const Record& record, Json value) {
    checkRecords(account, {&record});
    if (!fitsShape(value, record.shape))
        throw std::logic_error(
            fmt::format("the account's {} written in another shape than {}", record.member, record.shape));
    account[record.member] = std::move(value);
}

// The one writer of records here that does not check first, so it can remove a record that no
// reader would accept.
void dropRecord(Json& account, const Record& record) {
    if (account.is_object()) account.erase(record.member);
}

void setTextRecord(Json& account, const Record& record, const std::string& value) {
    checkRecords(account, {&record});
    account[record.member] = value;
}

// Tries the folders under `GameResources` and gives the first table that reads as a list. The
// order of a directory walk is not specified, so where two games hold the same table no order
// between them may be counted on. A missing folder sets `missing` instead of throwing, and the
// result is an empty list.
Json tableIn(const Config& config, const std::string& name) {
    std::error_code missing;
    for (const auto& game : std::filesystem::directory_iterator(config.resources / "GameResources", missing)) {
        std::optional<std::string> text = readFile(game.path() / "json" / (name + ".json"));
        if (!text) continue;
        // The decrypting function may be unset, and it may give nothing for a text; in either case
        // the text is tried as it stands.
        if (const auto& decrypt = config.secrets.decrypt; decrypt) text = decrypt(*text).value_or(*text);
        // Parsing without exceptions: broken JSON gives a discarded value, which is no array, so
        // the next game is tried.
        if (Json rows = Json::parse(*text, nullptr, false); rows.is_array()) return rows;
    }
    return Json::array();
}

// Reads and parses the file again on each call, then shifts its dates by the sample weeks. Code
// that needs one table for many accounts should fetch it once and pass it on, as `vipLevelIn`
// allows.
Json table(const Call& call, const std::string& name) {
    Json rows = tableIn(call.config, name);
    sample_dates::moveTable(name, rows, sampleWeeks(call));
    return rows;
}

int64_t chinaTimeSeconds(const std::string& text) {
    std::tm parts{};
    // Three fields are enough, so a date alone is taken as midnight; `parts` starts zeroed, which
    // supplies the missing time. Fewer than three give 0.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday, &parts.tm_hour,
                    &parts.tm_min, &parts.tm_sec) < 3)
        return 0;
    // `tm` counts years from 1900 and months from 0. `timegm` then reads the parts as UTC, and
    // since China's clocks run ahead of UTC the same wall time came earlier, hence the
    // subtraction. For `2024-01-01` that is 1704067200 less the offset.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&parts)) - kChinaOffset;
}

// Gives a copy of the first row that matches, or null when none does. A row without the key reads
// as null, so searching for a null value would match it.
Json findRow(const Json& rows, const std::string& key, const Json& value) {
    for (const Json& row : rows)
        if (row.value(key, Json()) == value) return row;
    return {};
}

// The form's code is checked before the account is asked for; keep that order when adding to it.
// `checkedBuyer` does the same with another field and salt.
Account checkedPlayer(const Call& call) {
    call.checkFormCode("gameToken", Call::Salt::Kq);
    return call.account();
}

Account checkedBuyer(const Call& call) {
    call.checkFormCode("qvid", Call::Salt::Plain);
    return call.account();
}

// Gives the orders still held as rows in the account. Settled ones are found in the sums, so
// anything that counts payments needs both.
const Json& ordersOf(const Json& account) {
    return objectIn(account, "orders");
}

// Books a paid order into the sums, and gives false without touching anything for an unpaid one.
// `paidOrdersOf` and `fenPaid` add these sums to the rows in `orders`, so an order that is settled
// and stays there would count twice. `counted` says that the sums already hold the order, and then
// only its tie to a pop-up gift is looked for.
bool settleOrder(Json& account, const std::string& payId, Json& order, bool counted) {
    if (!isPaid(order)) return false;
    Json& sums = account[kPaidOrders];
    if (!sums.is_object()) sums = Json::object();
    if (!counted) {
        // For an order of 600 fen for goods 501, gift type 2 and no activity: `count` rises by 1,
        // `fen` and the day's entry by 600, `goods["501"]` by 1 and `activities["-1"]["2"]` by 1.
        const int64_t fen = numberIn(order, "price");
        addTo(sums, "count", 1);
        addTo(sums, "fen", fen);
        addTo(sums[kByDay], std::to_string(chinaDayOf(numberIn(order, "paidAt"))), fen);
        addTo(sums[kGoods], std::to_string(numberIn(order, "goldID")), 1);
        addTo(sums[kByActivity][std::to_string(activityOf(order))], std::to_string(numberIn(order, "giftType")), 1);
    }
    // The gift counts the order once, whenever the log tied it: before the payment or after.
    if (order.contains(kTiedPopGift)) return true;
    // Seeks the first log of status 0 that names this order; the `break` keeps a second log from
    // counting the same order again.
    for (const Json& log : objectIn(account, kPopGiftBuyLogs.member))
        if (log.is_object() && log.value("status", -1) == 0 && log.value("payID", "") == payId) {
            const int gift = log.value("gift_id", 0);
            addTo(sums[kPopGifts], std::to_string(gift), 1);
            // The mark lives on the order itself, so it must be kept with the order for a later
            // settling to see that the gift is already counted.
            order[kTiedPopGift] = gift;
            break;
        }
    return true;
}

int64_t settledOrdersOf(const Json& account) {
    return numberIn(objectIn(account, kPaidOrders), "count");
}

Store::OrdersNamed ordersNamedIn(const Json& account) {
    // `numberIn` reads a missing or null `ordersMade` as 0, which suits that record's shape
    // `int?`.
    return {numberIn(account, "ordersMade"), settledOrdersOf(account)};
}

int64_t paidOrdersOf(const Json& account) {
    int64_t paid = settledOrdersOf(account);
    for (const Json& order : ordersOf(account)) paid += isPaid(order);
    return paid;
}

int64_t fenPaid(const Json& account) {
    int64_t fen = fenSettled(account);
    for (const Json& order : ordersOf(account))
        if (isPaid(order)) fen += numberIn(order, "price");
    return fen;
}

int64_t fenSettled(const Json& account) {
    return numberIn(objectIn(account, kPaidOrders), "fen");
}

int64_t yuanPaid(const Json& account) {
    // Whole yuan, with the rest dropped: 1999 fen are 19 yuan.
    return fenPaid(account) / kFenInYuan;
}

int vipLevelOf(const Call& call, const Json& account) {
    return vipLevelIn(table(call, "vip_levels"), account);
}

// Takes the highest level whose `payMoney` is reached, so the rows may come in any order. With
// levels 1 at 6 yuan and 2 at 30, an account that paid 29 is at level 1; below the first step it
// is 0.
int vipLevelIn(const Json& levels, const Json& account) {
    const int64_t yuan = yuanPaid(account);
    int reached = 0;
    for (const Json& level : levels)
        if (level.is_object() && yuan >= level.value("payMoney", int64_t{0}))
            reached = std::max(reached, level.value("level", 0));
    return reached;
}

// Gives the fen paid on each China day from `begin` to `end`, both included. Whole days come from
// the settled sums, a first or last day that the period cuts is added up from its single orders,
// and the orders still in the account are added to both. Days without a payment may be missing
// from the map.
std::map<int64_t, int64_t> fenPaidByDay(const Store& store, const std::string& token, int64_t begin, int64_t end) {
    std::map<int64_t, int64_t> days;
    const Json* found = Registry::rowOf(store, token);
    // Nothing is paid before the first day, nor so late that its day could not be counted.
    begin = std::max(begin, chinaDayStart(0));
    end = std::min(end, std::numeric_limits<int64_t>::max() - 2 * kSecondsPerDay);
    if (!found || begin > end) return days;
    const Json& account = *found;
    const int64_t firstDay = chinaDayOf(begin), lastDay = chinaDayOf(end);
    // A day is whole when its first and its last second both lie in the period. If the period lies
    // within one day and cuts it, `firstWhole` passes `lastWhole` and the loop over the sums does
    // not run.
    const auto whole = [&](int64_t day) { return begin <= chinaDayStart(day) && chinaDayStart(day + 1) - 1 <= end; };
    // The days that the period holds whole, from the sums.
    const int64_t firstWhole = whole(firstDay) ? firstDay : firstDay + 1;
    const int64_t lastWhole = whole(lastDay) ? lastDay : lastDay - 1;
    // The library keeps an object's members in a map sorted by key, and this reaches that map for
    // its `lower_bound` and `upper_bound`. The reference stays good because `objectIn` gives
    // either a part of the account or a static object.
    const auto& sums = objectIn(objectIn(account, kPaidOrders), kByDay).get_ref<const Json::object_t&>();
    // Keyed by the day's number as text: the days of one length of number lie in order, so each length is one range
    // of keys to look up, and the days before or after the period are never walked.
    for (int64_t least = firstWhole; least <= lastWhole;) {
        const std::string lowest = std::to_string(least);
        int64_t longer = 1;  // the least number of more digits; the days are far from 64 bits
        for (size_t digit = 0; digit < lowest.size(); ++digit) longer *= 10;
        // Ends the range where the number of digits changes, since as text "10000" sorts before
        // "9998". For the days 9998 to 10002 the first pass covers 9998 to 9999 and the second
        // 10000 to 10002.
        const int64_t most = std::min(lastWhole, longer - 1);
        const auto beyond = sums.upper_bound(std::to_string(most));
        for (auto member = sums.lower_bound(lowest); member != beyond; ++member) {
            const std::string& key = member->first;
            int64_t day = 0;
            const auto [last, error] = std::from_chars(key.data(), key.data() + key.size(), day);
            // The range of texts can also hold keys that are no plain numbers, such as "9998x", so
            // a key counts only if all of it parses and its number lies in this pass.
            if (error == std::errc() && last == key.data() + key.size() && least <= day && day <= most)
                days[day] += member->second.is_number() ? member->second.get<int64_t>() : 0;
        }
        least = most + 1;
    }
    // The one or two that it cuts, from the orders paid on them alone.
    const auto addOrder = [&](const Json& order) {
        // Tests the payment and the period again, because the rows in `orders` come through here
        // unfiltered.
        if (const int64_t paidAt = numberIn(order, "paidAt"); isPaid(order) && begin <= paidAt && paidAt <= end)
            days[chinaDayOf(paidAt)] += numberIn(order, "price");
    };
    if (firstWhole != firstDay)
        store.settledOrdersPaid(token, begin, std::min(end, chinaDayStart(firstDay + 1) - 1), addOrder);
    // The second test keeps a period that lies within a single day from being added twice: the
    // call above has already covered it up to `end`.
    if (lastWhole != lastDay && lastDay != firstDay)
        store.settledOrdersPaid(token, chinaDayStart(lastDay), end, addOrder);
    // These orders are not in the sums, so they are added for whole and cut days alike.
    for (const Json& order : ordersOf(account)) addOrder(order);
    return days;
}

// The settled goods are kept as text keys and are turned back into numbers; a key that does not
// start with a number is passed over. The set folds together goods bought both before and after
// settling.
std::set<int64_t> paidGoodsOf(const Json& account) {
    std::set<int64_t> goods;
    for (const auto& [id, count] : objectIn(objectIn(account, kPaidOrders), kGoods).items()) {
        int64_t goldId = 0;
        if (std::from_chars(id.data(), id.data() + id.size(), goldId).ec == std::errc()) goods.insert(goldId);
    }
    for (const Json& order : ordersOf(account))
        if (isPaid(order)) goods.insert(numberIn(order, "goldID"));
    return goods;
}

// Starts from a copy of the settled counts by gift type and raises it by the paid orders still
// held, so the account is left unchanged. Passing -1 gives the orders that named no activity.
Json paidInActivity(const Json& account, int64_t activityId) {
    Json paid = objectIn(objectIn(objectIn(account, kPaidOrders), kByActivity), std::to_string(activityId));
    for (const Json& order : ordersOf(account))
        if (isPaid(order) && activityOf(order) == activityId) {
            const std::string gift = std::to_string(numberIn(order, "giftType"));
            paid[gift] = numberIn(paid, gift) + 1;
        }
    return paid;
}

int64_t settledPopGiftOrders(const Json& account, int giftId) {
    return numberIn(objectIn(objectIn(account, kPaidOrders), kPopGifts), std::to_string(giftId));
}

// An account without the member has `kStartingGold`; the number is not written until `addGold`
// first changes it. `goldKeptBy` tells such an account from one that has come to the same sum.
int64_t goldOf(const Json& account) {
    return account.value(kHeldGold.member, int64_t{kStartingGold});
}

std::optional<int64_t> goldKeptBy(const Json& account) {
    if (!account.contains(kHeldGold.member)) return std::nullopt;
    return goldOf(account);
}

void addGold(Json& account, int64_t amount) {
    // The right side is evaluated before the left, so `goldOf` still sees a new account without
    // the member and starts from `kStartingGold`. The balance is not held at zero: whoever spends
    // must first see that there is enough. With 100 gold and an amount of -30 the account keeps
    // 70, and `goldSpent` rises by 30.
    account["gold"] = goldOf(account) + amount;
    // The spending boards rank by it.
    if (amount < 0) account["goldSpent"] = account.value("goldSpent", int64_t{0}) - amount;
    touchLedger(account);
}

int purchasesOf(const Json& account, int goldId) {
    return static_cast<int>(counter(account, "purchases", goldId));
}

namespace {

// These are the values that a gift carries in `time_limit`; another value there is treated as a
// lifetime limit.
enum Period { kLifetime = 0, kDaily = 1, kWeekly = 2, kMonthly = 3 };

/// The period that a limit counts in, as a number that changes when the next begins; China's calendar.
int64_t periodOf(int64_t limit, int64_t now) {
    // Days count from 1970-01-01 as day 0. For a week, adding 3 moves the turn to Monday: Sunday,
    // day 3, gives 6 / 7 = 0, and Monday, day 4, gives 7 / 7 = 1.
    const int64_t day = chinaDayOf(now);
    if (limit == kDaily) return day;
    // 1970-01-01 was a Thursday; weeks begin on Monday.
    if (limit == kWeekly) return (day + 3) / 7;
    if (limit == kMonthly) {
        const std::tm date = chinaCalendar(now);
        // Counting months from a fixed start keeps the number rising over the new year: December
        // 2023 is 123 * 12 + 11 = 1487 and January 2024 is 124 * 12 + 0 = 1488.
        return int64_t{date.tm_year} * 12 + date.tm_mon;
    }
    // The same number whatever the time, so a lifetime period never gives way to a new one.
    return kLifetime;
}

/// The purchases that the account had made when the gift's period that holds now began, where the account noted them.
std::optional<int64_t> boughtBeforePeriod(const Call& call, const Json& account, const Json& gift, int64_t& period) {
    // Set before any return, because `markLimitedPeriod` needs the number just when there is no
    // mark yet.
    period = periodOf(gift.value("time_limit", 0), call.now());
    const Json& marks = account.is_object() ? account.value("limitGiftPeriods", Json::object()) : Json::object();
    const Json mark = marks.is_object() ? marks.value(std::to_string(gift.value("id", 0)), Json()) : Json();
    // A mark left from an earlier period counts as none, so an old mark need not be cleared when
    // the period turns.
    if (!mark.is_object() || mark.value("period", int64_t{-1}) != period) return std::nullopt;
    return mark.value("before", int64_t{0});
}

}  // namespace

// Counts unpaid orders that may still be paid, so that a limit is not sold twice while a payment
// is open. Cancelled orders, orders without goods and the one named in `except` do not count; a
// caller passes the order it is working on there.
int64_t ordersInFlight(const Call& call, const Json& account, const std::function<bool(const Json& order)>& of,
                       const std::string& except) {
    int64_t inFlight = 0;
    for (const auto& [payId, order] : ordersOf(account).items()) {
        if (payId == except || !order.is_object() || isPaid(order) || !order.contains("goldID") ||
            order.contains("cancelled"))
            continue;
        // An order recorded before the service noted the time counts from when it was opened.
        const int64_t recorded =
            order.contains("recordedAt") ? numberIn(order, "recordedAt") : numberIn(order, "opened");
        // An order holds its place for `kUnpaidOrderHolds` seconds. One with neither time reads as
        // recorded at 0 and so is long past that. `of` is asked last, for orders that would
        // otherwise count.
        if (call.now() - recorded < kUnpaidOrderHolds && of(order)) ++inFlight;
    }
    return inFlight;
}

// Adds four parts that must not overlap: purchases with gold, settled orders, paid orders still in
// the account and unpaid ones in flight.
int64_t popGiftPurchases(const Call& call, const Json& account, int giftId, const std::string& except) {
    // This is the account's own `popGifts`, with the state of each offer. The `popGifts` inside
    // `paidOrders`, which `settledPopGiftOrders` reads, holds counts of settled orders.
    const Json& record = objectIn(objectIn(account, "popGifts"), std::to_string(giftId));
    int64_t bought = numberIn(record, "gold_buys") + settledPopGiftOrders(account, giftId);
    // Those still in memory are counted by their logs: paid, or in flight.
    const Json& orders = ordersOf(account);
    // Remembers orders by address, which works because `ordersInFlight` walks the same unchanged
    // account and hands over references to the same objects. As a set it also counts an unpaid
    // order once, even if two logs name it.
    std::set<const Json*> tied;
    for (const Json& log : objectIn(account, kPopGiftBuyLogs.member)) {
        if (!log.is_object() || log.value("gift_id", 0) != giftId || log.value("status", -1) != 0) continue;
        const auto order = orders.find(log.value("payID", ""));
        // An order that is gone from the account is left out here; if it was settled,
        // `settledPopGiftOrders` has counted it.
        if (order == orders.end()) continue;
        if (isPaid(*order))
            ++bought;
        else
            tied.insert(&*order);
    }
    return bought + ordersInFlight(
                        call, account, [&](const Json& order) { return tied.contains(&order); }, except);
}

// Without a mark for the present period all earlier purchases count as made before it, so the full
// limit is free.
int64_t limitedPurchasesLeft(const Call& call, const Json& account, const Json& gift, const std::string& except) {
    int64_t period = 0;
    const int goldId = gift.value("id", 0);
    const int64_t total = purchasesOf(account, goldId);
    const int64_t before = boughtBeforePeriod(call, account, gift, period).value_or(total);
    const int64_t inFlight = ordersInFlight(
        call, account, [goldId](const Json& order) { return numberIn(order, "goldID") == goldId; }, except);
    // With a limit of 5, 12 purchases in all, 10 of them before the period and 1 order in flight,
    // 5 - (12 - 10) - 1 leaves 2. Never below 0, even if more was bought than the limit now
    // allows.
    return std::max<int64_t>(gift.value("buy_limit", 0) - (total - before) - inFlight, 0);
}

// The purchases counted at the start of a period are kept in the account, so that a new period starts from none.
int64_t markLimitedPeriod(const Call& call, Json& account, const Json& gift) {
    int64_t period = 0;
    // Writes once in a period; later calls find the mark and leave it. It has to run before the
    // period's first purchase is added: afterwards `before` would take that purchase in, and it
    // would not count against the limit.
    if (!boughtBeforePeriod(call, account, gift, period))
        account["limitGiftPeriods"][std::to_string(gift.value("id", 0))] = {
            {"period", period}, {"before", purchasesOf(account, gift.value("id", 0))}};
    return limitedPurchasesLeft(call, account, gift);
}

// Turns a pack into the form that the limit functions read. `goodType` runs one ahead of
// `time_limit`: 1 becomes 0 (lifetime), 2 becomes 1 (daily), 3 weekly and 4 monthly; the `max`
// holds anything lower at lifetime.
Json directShopLimit(const Json& pack) {
    return {{"id", pack.value("key", 0)},
            {"time_limit", std::max(pack.value("goodType", 1) - 1, 0)},
            {"buy_limit", pack.value("times", 0)}};
}

// `sum_limit` is what may still be bought in this period, not the gift's full limit.
Json limitGiftEntry(const Call& call, const Json& account, const Json& gift, const std::string& except) {
    return {{"gold_id", gift.value("id", 0)},
            {"is_display", gift.value("is_display", 1)},
            {"sum_limit", limitedPurchasesLeft(call, account, gift, except)},
            {"time_limit", gift.value("time_limit", 0)}};
}

Json directShopEntry(const Call& call, const Json& account, const Json& pack, const std::string& except) {
    const int key = pack.value("key", 0), times = pack.value("times", 0);
    Json shown = pack;
    shown.erase("endTime");
    shown["gold_id"] = key;
    // What is used up, not what is left: with 3 times and 1 left it shows 2. Orders in flight
    // count as used.
    shown["extimes"] = times - limitedPurchasesLeft(call, account, directShopLimit(pack), except);
    // Milliseconds here, where `chinaTimeSeconds` gives seconds.
    shown["endTimeStamp"] = chinaTimeSeconds(pack.value("endTime", "")) * 1000;
    return shown;
}

// Raises the count that `limitedPurchasesLeft` measures against the mark, so mark the period
// first.
void addPurchase(Json& account, int goldId, int count) {
    const int times = purchasesOf(account, goldId) + count;
    account["purchases"][std::to_string(goldId)] = times;
    touchLedger(account);
}

void noteMallPurchase(Json& account, int goldId, int64_t count) {
    // The count on the right is read before the left side makes the entry; the other way round
    // `counter` would meet a null where it wants a number.
    recordToChange(account, kMallBought)[std::to_string(goldId)] = counter(account, kMallBought, goldId) + count;
}

void oweGoods(Json& account, int goldId, int count) {
    // Read into a variable first, for `recordToChange(...)[id]` leaves a null for a new id and
    // `counter` cannot read that as a number.
    const int64_t owed = counter(account, kOwedGoods, goldId) + count;
    recordToChange(account, kOwedGoods)[std::to_string(goldId)] = owed;
}

void owePieces(Json& account, int goldId, int64_t pieces) {
    account["owedPieces"][std::to_string(goldId)] = counter(account, "owedPieces", goldId) + pieces;
}

bool receiveGoods(Json& account, int goldId, int64_t received, int64_t count, ReceiptOf of) {
    // Nothing is written on any path that gives false, so a refused receipt leaves the account as
    // it was.
    if (count < 1 || received < 0) return false;
    // Pieces have an account of their own and are never made up from owed goods or purchases.
    if (of == ReceiptOf::Pieces) {
        const int64_t owed = counter(account, "owedPieces", goldId);
        if (count > owed) return false;
        account["owedPieces"][std::to_string(goldId)] = owed - count;
        return true;
    }
    const int64_t owed = std::max<int64_t>(counter(account, kOwedGoods, goldId), 0);
    // Goods owed are used up first and purchases cover the rest, unless the receipt is of
    // purchases alone. A receipt of rewards must be covered by what is owed in full.
    const int64_t fromOwed = of == ReceiptOf::Purchases ? 0 : std::min(owed, count);
    const int64_t bought = std::max(purchasesOf(account, goldId), 0), fromBought = count - fromOwed;
    // `received` is how many of the purchases were received before. With 2 owed, 10 bought, 6
    // received and a count of 5, 2 come from the owed and 3 from the purchases, and 3 fits into 10
    // - 6 = 4; with 8 received it would not. Testing `received > bought` first keeps the
    // subtraction from going below zero, and no sum is formed that could overflow.
    if (fromBought > 0 && (of == ReceiptOf::Rewards || received > bought || fromBought > bought - received))
        return false;
    if (fromOwed > 0) recordToChange(account, kOwedGoods)[std::to_string(goldId)] = owed - fromOwed;
    // Only ever raised, so an older `received` coming in late cannot lower what the account has
    // noted. In the example above it becomes 9.
    if (fromBought > 0 && received + fromBought > counter(account, "receivedGoods", goldId))
        account["receivedGoods"][std::to_string(goldId)] = received + fromBought;
    return true;
}

void oweToAWin(Json& account, const std::string& game, int64_t stage, int goldId, int64_t count) {
    Json& games = account[kGameOwed.member];
    if (!games.is_object()) games = Json::object();
    // The cap matters only when a new game comes in; a game already there can owe more without
    // pushing another out.
    if (!games.contains(game) && games.size() >= kOwingGamesKept) {
        // The playthrough that owes the least is let go first; its goods stay the account's.
        auto least = games.begin();
        const auto units = [](const Json& stages) {
            int64_t sum = 0;
            for (const Json& goods : stages)
                for (const Json& count : goods)
                    if (count.is_number_integer()) sum += count.get<int64_t>();
            return sum;
        };
        // Strictly less, so of several games that owe the same the first by key goes.
        for (auto each = games.begin(); each != games.end(); ++each)
            if (units(*each) < units(*least)) least = each;
        // Done before the game is erased, since `least` points into it. `oweGoods` may add a
        // member to the account meanwhile; the library's map leaves the other members where they
        // are, so `games` and `least` stay good.
        for (const Json& goods : *least)
            for (const auto& [id, count] : goods.items())
                if (count.is_number_integer() && count.get<int64_t>() > 0)
                    oweGoods(account, std::stoi(id), static_cast<int>(count.get<int64_t>()));
        games.erase(least);
    }
    Json& owed = games[game][std::to_string(stage)][std::to_string(goldId)];
    // `operator[]` has just made any step that was missing, and a new one is null, which counts as
    // 0.
    owed = (owed.is_number_integer() ? owed.get<int64_t>() : 0) + count;
}

// Gives a copy with the positive amounts alone, so an empty result means that nothing is left to
// hand out for this win, even if entries of 0 are still stored.
Json owedToAWin(const Json& account, const std::string& game, int64_t stage) {
    const Json& games = objectIn(account, kGameOwed.member);
    const auto played = games.find(game);
    if (played == games.end() || !played->is_object()) return Json::object();
    const auto won = played->find(std::to_string(stage));
    if (won == played->end() || !won->is_object()) return Json::object();
    Json owed = Json::object();
    for (const auto& [goldId, units] : won->items())
        if (units.is_number_integer() && units.get<int64_t>() > 0) owed[goldId] = units;
    return owed;
}

void forgetTheWinsOwing(Json& account, const std::string& game, int64_t stage) {
    const auto games = account.find(kGameOwed.member);
    if (games == account.end() || !games->is_object() || !games->contains(game)) return;
    Json& played = (*games)[game];
    if (played.is_object()) played.erase(std::to_string(stage));
    // A game that owes nothing more is removed whole, so that it does not take up one of the
    // `kOwingGamesKept` places.
    if (!played.is_object() || played.empty()) games->erase(game);
}

bool receiveFromAWin(Json& account, const std::string& game, int64_t stage, int goldId, int64_t count) {
    if (count < 1) return false;
    // Read through `owedToAWin`, so a missing game or stage gives 0 and the receipt is refused
    // before the `operator[]` calls below could make an empty entry.
    const int64_t owed = owedToAWin(account, game, stage).value(std::to_string(goldId), int64_t{0});
    if (count > owed) return false;
    Json& stages = account[kGameOwed.member][game];
    stages[std::to_string(stage)][std::to_string(goldId)] = owed - count;
    // An amount that reaches 0 stays until the whole stage is paid. From `{"501":2,"502":1}`
    // taking both 501 leaves `{"501":0,"502":1}`; taking the 502 then leaves nothing positive, and
    // the stage is dropped.
    if (owedToAWin(account, game, stage).empty()) forgetTheWinsOwing(account, game, stage);
    return true;
}

namespace {

// Amounts of 0 or less and values that are no whole numbers are left out, so callers can offer
// what they get without testing it.
Json positiveIn(const Json& owing) {
    Json owed = Json::object();
    for (const auto& [goldId, units] : owing.items())
        if (units.is_number_integer() && units.get<int64_t>() > 0) owed[goldId] = units;
    return owed;
}

}  // namespace

Json owedGoodsOf(const Json& account) {
    return positiveIn(recordOf(account, kOwedGoods));
}

Json owedPiecesOf(const Json& account) {
    // Read without a check of the record, unlike the goods above: pieces that are no object simply
    // give an empty answer.
    return positiveIn(objectIn(account, "owedPieces"));
}

int64_t specialGoodsOf(const Json& account, int goldId) {
    return counter(account, "specialGoods", goldId);
}

const Json& specialGoodsOf(const Json& account) {
    return objectIn(account, kSpecialGoods.member);
}

void addSpecialGoods(Json& account, int goldId, int64_t count) {
    const int64_t held = specialGoodsOf(account, goldId) + count;
    account["specialGoods"][std::to_string(goldId)] = held;
}

// Gives the account its number on first use, so even a reader of the id needs a changeable account
// and store. Later calls give the same number.
int64_t playerIdOf(Store& store, Json& account) {
    // Numbered as the account ids are, so that a lone player's profile and menu bar show one id.
    constexpr int64_t kFirstPlayerId = 100001;
    if (!account.contains("playerID")) {
        // A reference into the store, so raising it below is what keeps the next account from
        // getting the same id. The first account takes 100001 and leaves 100002.
        Json& next = store.section("nextPlayerID");
        if (!next.is_number_integer()) next = kFirstPlayerId;
        account["playerID"] = next;
        next = next.get<int64_t>() + 1;
    }
    return account["playerID"].get<int64_t>();
}

// Counts the changes to the ledger, from 1 for the first. `addGold` and `addPurchase` end with it;
// the functions for owed goods, pieces and special goods do not, so a caller that wants those
// noticed must call it itself.
void touchLedger(Json& account) {
    account["ledgerVersion"] = account.value("ledgerVersion", 0) + 1;
}

Json ledgerOf(const Call& call) {
    const Json& account = Registry::held(call.account());
    Json purchases = Json::array(), gifts = Json::array();
    const Json bought = account.value("purchases", Json::object());
    for (const auto& [id, times] : bought.items())
        purchases.push_back({{"id", std::stoi(id)}, {"times", times}, {"amount", 0}});
    // The list follows the table, not the account: a gift never used appears with `used` 0, and
    // one that the table has dropped does not appear.
    for (const Json& gift : table(call, "exchange_gift")) {
        const int id = gift.value("giftID", 0);
        gifts.push_back({{"giftID", id}, {"times", 1}, {"used", counter(account, kUsedGifts, id)}});
    }
    return {{"gold_num", goldOf(account)},
            {"buy_list", purchases},
            {"gift_list", gifts},
            {"eggs_list", account.value("shownOffers", Json::array())}};
}

namespace {

// The pointer leads into the account's list and is good until that list changes; adding or
// dropping a key may move the entries.
const Json* purchaseKeyed(const Json& account, const std::string& key) {
    for (const Json& kept : listRecordOf(account, kPurchaseKeys))
        if (kept.is_object() && kept.value("key", "") == key) return &kept;
    return nullptr;
}

void keepPurchaseKey(Json& account, Json entry) {
    // Newest at the back, and the oldest are dropped until `kPurchaseKeysKept` remain. A key that
    // has been dropped is unknown again, and the functions below treat it like one never seen.
    RecordEntry keys = listRecordToChange(account, kPurchaseKeys);
    keys.push_back(std::move(entry));
    while (keys->size() > kPurchaseKeysKept) keys.erase(size_t{0});
}

}  // namespace

bool purchaseGivenUp(const Json& account, const std::string& key) {
    const Json* kept = purchaseKeyed(account, key);
    return kept && kept->value("givenUp", false);
}

void notePurchaseAnswered(Json& account, const std::string& key, bool made) {
    // The first outcome stands. A key that was given up stays so, even if a purchase under it is
    // answered later.
    if (purchaseKeyed(account, key)) return;
    keepPurchaseKey(account, {{"key", key}, {"made", made}});
}

// Asking is not free of effect: a key that nobody has noted is written down as given up, so that
// `purchaseGivenUp` says yes if the purchase arrives after the player was told that it was not
// made.
std::string purchaseOutcome(Json& account, const std::string& key) {
    const Json* kept = purchaseKeyed(account, key);
    if (!kept) keepPurchaseKey(account, {{"key", key}, {"made", false}, {"givenUp", true}});
    // `kept` is read only if it was found, and in that case nothing was added to the list, so the
    // pointer is still good.
    return kept && kept->value("made", false) ? "made" : "notMade";
}

std::string purchaseOutcome(Account account, const std::string& key) {
    return purchaseOutcome(Registry::held(account), key);
}

// Overwrites a `code` that the caller may have put in, and turns a null into an object. Accepted
// answers carry 1 and declined ones -1.
Json accepted(Json members) {
    members["code"] = 1;
    return members;
}

Json declined(const std::string& message) {
    return {{"code", -1}, {"message", message}};
}

Json declinedForGood(const std::string& message) {
    Json refused = declined(message);
    refused["final"] = true;
    return refused;
}

// From here on the overloads follow one pattern: those that change take an `Account` by value,
// those that read take a const `Account` or an `OtherAccount`. A new rule belongs in the `Json`
// function, so that both ways in share it.
const Json& ordersOf(const Account& account) {
    return ordersOf(Registry::held(account));
}

int64_t settledOrdersOf(const Account& account) {
    return settledOrdersOf(Registry::held(account));
}

int64_t paidOrdersOf(const Account& account) {
    return paidOrdersOf(Registry::held(account));
}

int64_t fenSettled(const Account& account) {
    return fenSettled(Registry::held(account));
}

int64_t yuanPaid(const Account& account) {
    return yuanPaid(Registry::held(account));
}

std::set<int64_t> paidGoodsOf(const Account& account) {
    return paidGoodsOf(Registry::held(account));
}

Json paidInActivity(const Account& account, int64_t activityId) {
    return paidInActivity(Registry::held(account), activityId);
}

int64_t settledPopGiftOrders(const Account& account, int giftId) {
    return settledPopGiftOrders(Registry::held(account), giftId);
}

int64_t popGiftPurchases(const Call& call, const Account& account, int giftId, const std::string& except) {
    return popGiftPurchases(call, Registry::held(account), giftId, except);
}

int64_t goldOf(const Account& account) {
    return goldOf(Registry::held(account));
}

std::optional<int64_t> goldKeptBy(const Account& account) {
    return goldKeptBy(Registry::held(account));
}

void addGold(Account account, int64_t amount) {
    addGold(Registry::held(account), amount);
}

int purchasesOf(const Account& account, int goldId) {
    return purchasesOf(Registry::held(account), goldId);
}

void addPurchase(Account account, int goldId, int count) {
    addPurchase(Registry::held(account), goldId, count);
}

int64_t ordersInFlight(const Call& call, const Account& account, const std::function<bool(const Json& order)>& of,
                       const std::string& except) {
    return ordersInFlight(call, Registry::held(account), of, except);
}

int64_t limitedPurchasesLeft(const Call& call, const Account& account, const Json& gift, const std::string& except) {
    return limitedPurchasesLeft(call, Registry::held(account), gift, except);
}

int64_t markLimitedPeriod(const Call& call, Account account, const Json& gift) {
    return markLimitedPeriod(call, Registry::held(account), gift);
}

Json limitGiftEntry(const Call& call, const Account& account, const Json& gift, const std::string& except) {
    return limitGiftEntry(call, Registry::held(account), gift, except);
}

Json directShopEntry(const Call& call, const Account& account, const Json& pack, const std::string& except) {
    return directShopEntry(call, Registry::held(account), pack, except);
}

void noteMallPurchase(Account account, int goldId, int64_t count) {
    noteMallPurchase(Registry::held(account), goldId, count);
}

void oweGoods(Account account, int goldId, int count) {
    oweGoods(Registry::held(account), goldId, count);
}

void owePieces(Account account, int goldId, int64_t pieces) {
    owePieces(Registry::held(account), goldId, pieces);
}

void oweToAWin(Account account, const std::string& game, int64_t stage, int goldId, int64_t count) {
    oweToAWin(Registry::held(account), game, stage, goldId, count);
}

Json owedToAWin(const Account& account, const std::string& game, int64_t stage) {
    return owedToAWin(Registry::held(account), game, stage);
}

void forgetTheWinsOwing(Account account, const std::string& game, int64_t stage) {
    forgetTheWinsOwing(Registry::held(account), game, stage);
}

bool receiveFromAWin(Account account, const std::string& game, int64_t stage, int goldId, int64_t count) {
    return receiveFromAWin(Registry::held(account), game, stage, goldId, count);
}

bool receiveGoods(Account account, int goldId, int64_t received, int64_t count, ReceiptOf of) {
    return receiveGoods(Registry::held(account), goldId, received, count, of);
}

Json owedGoodsOf(const Account& account) {
    return owedGoodsOf(Registry::held(account));
}

Json owedPiecesOf(const Account& account) {
    return owedPiecesOf(Registry::held(account));
}

int64_t specialGoodsOf(const Account& account, int goldId) {
    return specialGoodsOf(Registry::held(account), goldId);
}

const Json& specialGoodsOf(const Account& account) {
    return specialGoodsOf(Registry::held(account));
}

void addSpecialGoods(Account account, int goldId, int64_t count) {
    addSpecialGoods(Registry::held(account), goldId, count);
}

void touchLedger(Account account) {
    touchLedger(Registry::held(account));
}

int64_t playerIdOf(Store& store, Account account) {
    return playerIdOf(store, Registry::held(account));
}

int vipLevelIn(const Json& levels, const OtherAccount& account) {
    return vipLevelIn(levels, Registry::held(account));
}

// Reads the table on each call; for a run over many accounts, fetch the levels once and use
// `vipLevelIn`.
int vipLevelOf(const Call& call, const OtherAccount& account) {
    return vipLevelOf(call, Registry::held(account));
}

int64_t fenPaid(const OtherAccount& account) {
    return fenPaid(Registry::held(account));
}

std::string shownText(const OtherAccount& account, const char* member, const std::string& fallback) {
    return shownText(Registry::held(account), member, fallback);
}

int64_t shownNumber(const OtherAccount& account, const char* member, int64_t fallback) {
    return shownNumber(Registry::held(account), member, fallback);
}

const Json& shownRecord(const OtherAccount& account, const Record& record) {
    return shownRecord(Registry::held(account), record);
}

int64_t goldSpentOf(const OtherAccount& account) {
    return goldSpentOf(Registry::held(account));
}

const Record* misshapenOf(const OtherAccount& account, std::initializer_list<const Record*> records) {
    return misshapenOf(Registry::held(account), records);
}

// Throws on a record of the wrong shape, even for someone else's account. `shownRecord` is the one
// that gives an empty object instead.
const Json& recordOf(const OtherAccount& account, const Record& record) {
    return recordOf(Registry::held(account), record);
}

std::optional<UnreadableRecord> unreadableIn(const OtherAccount& account) {
    return unreadableIn(Registry::held(account));
}

bool shownHolds(const OtherAccount& account, const Record& record) {
    // Neither the shape nor a null matters here: the member just has to be there.
    const Json& held = Registry::held(account);
    return held.is_object() && held.contains(record.member);
}

void checkRecords(const Account& account, std::initializer_list<const Record*> records) {
    checkRecords(Registry::held(account), records);
}

void checkRecords(const Account& account) {
    checkRecords(Registry::held(account));
}

Json copyOf(const OtherAccount& account) {
    // A full copy, unaffected by later changes to the account; `unchangedSince` compares the
    // account with it.
    return Registry::held(account);
}

bool unchangedSince(const OtherAccount& account, const Json& copy) {
    // Compares by content over the whole account, so a change to any member, even one that the
    // caller does not care about, gives false.
    return Registry::held(account) == copy;
}

bool purchaseGivenUp(const OtherAccount& account, const std::string& key) {
    return purchaseGivenUp(Registry::held(account), key);
}

void notePurchaseAnswered(Account account, const std::string& key, bool made) {
    notePurchaseAnswered(Registry::held(account), key, made);
}

RecordEntry recordToChange(Account account, const Record& record) {
    return recordToChange(Registry::held(account), record);
}

int64_t numberRecordOf(const Account& account, const Record& record, int64_t fallback) {
    return numberRecordOf(Registry::held(account), record, fallback);
}

void setNumberRecord(Account account, const Record& record, int64_t value) {
    setNumberRecord(Registry::held(account), record, value);
}

bool holdsRecord(const Account& account, const Record& record) {
    return holdsRecord(Registry::held(account), record);
}

RecordEntry listRecordToChange(Account account, const Record& record) {
    return listRecordToChange(Registry::held(account), record);
}

std::string textRecordOf(const Account& account, const Record& record, const std::string& fallback) {
    return textRecordOf(Registry::held(account), record, fallback);
}

void setTextRecord(Account account, const Record& record, const std::string& value) {
    setTextRecord(Registry::held(account), record, value);
}

const Json& listRecordOf(const Account& account, const Record& record) {
    return listRecordOf(Registry::held(account), record);
}

const Json& heldRecord(const Account& account, const Record& record) {
    return heldRecord(Registry::held(account), record);
}

void setRecord(Account account, const Record& record, Json value) {
    setRecord(Registry::held(account), record, std::move(value));
}

void dropRecord(Account account, const Record& record) {
    dropRecord(Registry::held(account), record);
}

}  // namespace service
