/*
 * Reads and writes the records inside an account's JSON, holding each to the shape that its Record
 * gives. Reading goes two ways: the shown functions answer a misshapen record with a fallback,
 * while recordOf, recordToChange, setRecord and their like go through checkRecords first, which
 * throws UnreadableRecord. checkWritten turns the same check on an account's row once a route has
 * written to it, and there a misfit is a logic_error. The overloads for Account and OtherAccount
 * take the JSON out through Registry::held and hand it to the ones for Json, so the rules stand in
 * one place.
 */
#include "service/RecordAccess.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "service/Digests.h"
#include "service/Registry.h"

namespace service {

namespace {

std::string unreadableWords(const Record& record) {
    return fmt::format("This account's record of {} cannot be read now. Nothing of it is lost; try again later.",
                       record.keeps);
}

/// Where the account holds the record in another shape. A list or an object may be null, as where a reader made the
/// member and left it (`account["x"].items()`): the routes take that for none.
std::optional<Misfit> misfitOf(const Json& account, const Record& record) {
    // An account that is not an object counts as one without the member, so a null account passes
    // the checks as an empty one does.
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    if (kept == account.end()) return std::nullopt;
    // The shape's first character tells a list or an object from a plain value: null under a shape
    // that begins with '{' is let through here, while null under any other goes on to misfitIn.
    const bool structured = record.shape[0] == '[' || record.shape[0] == '{';
    if (structured && kept->is_null()) return std::nullopt;
    return misfitIn(*kept, record.shape);
}

bool misshapen(const Json& account, const Record& record) {
    return misfitOf(account, record).has_value();
}

// Works the misfit out a second time, as misshapenOf tells only which record is wrong and not
// where. Its callers have found the record misshapen already, so the answer without a misfit is a
// fallback.
UnreadableRecord unreadable(const Json& account, const Record& record) {
    const std::optional<Misfit> misfit = misfitOf(account, record);
    if (!misfit) return UnreadableRecord(record);
    // An empty `at` means that the record's own top value is wrong, so the text says "the record"
    // in place of a path within it.
    return UnreadableRecord(
        record, fmt::format("{} holds {} where the service writes {}", misfit->at.empty() ? "the record" : misfit->at,
                            misfit->kind, misfit->shape));
}

}  // namespace

// The refusal's words name only what the record keeps; the misfit stays in its own field, for the
// log lines and misshapenWords.
UnreadableRecord::UnreadableRecord(const Record& record, std::string misfit)
    : Refusal(kServerError, unreadableWords(record)), member(record.member), misfit(std::move(misfit)) {}

// Only logs: the refusal itself is the caller's to send. An empty token stands for the call's own
// account, so a token is passed where the unreadable record is another account's.
void noteUnreadable(const Call& call, const UnreadableRecord& unreadable, const std::string& token) {
    fmt::print(stderr,
               "[service] to mend by hand: the account {}'s {} is of another shape than the service writes ({}): {} "
               "refused until it is mended\n",
               tokenMark(token.empty() ? call.token() : token), unreadable.member, unreadable.misfit, call.path);
}

// Looks through the given records alone, in the order given, and answers the first misfit: a route
// is not held up by a broken record that it does not name.
const Record* misshapenOf(const Json& account, std::initializer_list<const Record*> records) {
    const auto found = std::ranges::find_if(records, [&](const Record* record) { return misshapen(account, *record); });
    return found != records.end() ? *found : nullptr;
}

const Record* misshapenOf(const Json& account) {
    const auto found =
        std::ranges::find_if(accountRecords(), [&](const Record* record) { return misshapen(account, *record); });
    return found != accountRecords().end() ? *found : nullptr;
}

// Tells of one record at a time, the first misfit in the order of accountRecords; a second broken
// one shows only once the first is mended.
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
    // The names are compared as text through string_view, since two equal C strings may lie at
    // different addresses.
    const auto record = std::ranges::find_if(
        accountRecords(), [&](const Record* record) { return std::string_view(record->member) == member; });
    // A member that no record describes is answered as null even where the account holds it, so
    // the shown functions give their fallback for it.
    return record != accountRecords().end() && fitsShape(*kept, (*record)->shape) ? &*kept : nullptr;
}

}  // namespace

std::string shownText(const Json& account, const char* member, const std::string& fallback) {
    const Json* kept = readableMember(account, member);
    return kept && kept->is_string() ? kept->get<std::string>() : fallback;
}

int64_t shownNumber(const Json& account, const char* member, int64_t fallback) {
    const Json* kept = readableMember(account, member);
    // is_number_integer is true of unsigned numbers too, and one past the range of int64_t, such
    // as 9223372036854775808, would come out of get negative; so holdsWhole is asked before it.
    return kept && kept->is_number_integer() && holdsWhole<int64_t>(*kept) ? kept->get<int64_t>() : fallback;
}

const Json& shownRecord(const Json& account, const Record& record) {
    // Static, because the function returns a reference: a local empty object would be gone before
    // the caller read it.
    static const Json none = Json::object();
    const Json* kept = readableMember(account, record.member);
    return kept && kept->is_object() ? *kept : none;
}

int64_t goldSpentOf(const Json& account) {
    return shownNumber(account, "goldSpent", 0);
}

std::string misshapenWords(const Json& account) {
    const std::optional<UnreadableRecord> refused = unreadableIn(account);
    return refused
               ? fmt::format("{} is of another shape than the service writes ({})", refused->member, refused->misfit)
               : std::string();
}

void checkRecords(const Json& account, std::initializer_list<const Record*> records) {
    if (const Record* misshapen = misshapenOf(account, records)) throw unreadable(account, *misshapen);
}

void checkRecords(const Json& account) {
    // Throws a copy of the refusal, which carries the member and the misfit for noteUnreadable.
    if (std::optional<UnreadableRecord> refused = unreadableIn(account)) throw *refused;
}

void checkWritten(const Call& call) {
    if (!call.accountChecked) return;
    // With no row for the token there is nothing to check, and both checks below are passed over.
    const Json* held = Registry::rowOf(call.store, call.token());
    // A member that the route added and that no record holds would escape the check of every later call.
    if (held && held->is_object())
        for (const auto& [member, value] : held->items())
            if (std::ranges::find(call.membersRead, member) == call.membersRead.end() &&
                std::ranges::none_of(accountRecords(),
                                     [&](const Record* record) { return record->member == member; })) {
                fmt::print(stderr,
                           "[service] {} wrote the account {}'s {}, which has no record in accountRecords: undone\n",
                           call.path, tokenMark(call.token()), member);
                // Ends at the first such member, before the shapes are looked at. Members listed
                // in membersRead are let by, so an unknown one that was there before the route ran
                // does not fail it.
                throw std::logic_error(
                    fmt::format("{} wrote {}, which has no record in accountRecords", call.path, member));
            }
    const std::optional<UnreadableRecord> refused = held ? unreadableIn(*held) : std::nullopt;
    if (!refused) return;
    fmt::print(stderr, "[service] {} wrote the account {}'s {} in another shape than the service reads ({}): undone\n",
               call.path, tokenMark(call.token()), refused->member, refused->misfit);
    // A logic_error and not an UnreadableRecord: here the route wrote the wrong shape, rather than
    // found it.
    throw std::logic_error(
        fmt::format("{} wrote {} in another shape than the service reads", call.path, refused->member));
}

const Json& recordOf(const Json& account, const Record& record) {
    checkRecords(account, {&record});
    return objectIn(account, record.member);
}

// Indexing makes an absent member, so the call alone leaves an empty object in the account, even
// if the caller then writes nothing to the entry.
RecordEntry recordToChange(Json& account, const Record& record) {
    checkRecords(account, {&record});
    Json& kept = account[record.member];
    if (kept.is_null()) kept = Json::object();
    return Registry::entryOf(kept, record);
}

int64_t numberRecordOf(const Json& account, const Record& record, int64_t fallback) {
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() && kept->is_number_integer() ? kept->get<int64_t>() : fallback;
}

// The old value is checked before it is overwritten, so a record of another shape is refused and
// stays as it was, to be mended.
void setNumberRecord(Json& account, const Record& record, int64_t value) {
    checkRecords(account, {&record});
    account[record.member] = value;
}

// A null member counts as not held, unlike in shownHolds.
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

const Json& listRecordOf(const Json& account, const Record& record) {
    static const Json none = Json::array();
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() && kept->is_array() ? *kept : none;
}

// Answers null both for an absent member and for one held as null, so the caller cannot tell the
// two apart.
const Json& heldRecord(const Json& account, const Record& record) {
    static const Json none;
    checkRecords(account, {&record});
    const auto kept = account.is_object() ? account.find(record.member) : account.end();
    return kept != account.end() ? *kept : none;
}

void setRecord(Json& account, const Record& record, Json value) {
    checkRecords(account, {&record});
    const auto held = account.is_object() ? account.find(record.member) : account.end();
    // Runs before the assignment, while the old value is still there to compare with and `value`
    // has not been moved from; if it throws, the account is unchanged. An absent record is passed
    // as null.
    checkWrite(record, value, record.shape, "", held == account.end() ? Json() : *held);
    account[record.member] = std::move(value);
}

// Makes no check of the shape, so it removes a misshapen record as well; an absent one is no
// error.
void dropRecord(Json& account, const Record& record) {
    if (account.is_object()) account.erase(record.member);
}

void setTextRecord(Json& account, const Record& record, const std::string& value) {
    checkRecords(account, {&record});
    account[record.member] = value;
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

const Json& recordOf(const OtherAccount& account, const Record& record) {
    return recordOf(Registry::held(account), record);
}

std::optional<UnreadableRecord> unreadableIn(const OtherAccount& account) {
    return unreadableIn(Registry::held(account));
}

// Asks only whether the member is there: it throws nothing for a misshapen record, and a null one
// counts as held.
bool shownHolds(const OtherAccount& account, const Record& record) {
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
    return Registry::held(account);
}

// Compares the whole account by value with what copyOf gave earlier, so a number that went from 5
// to 7 and back to 5 counts as unchanged.
bool unchangedSince(const OtherAccount& account, const Json& copy) {
    return Registry::held(account) == copy;
}

// Here and in the other overloads that change a record, the Account comes by value and so is not
// const, as Registry::held must give JSON that can be written to; those that only read take it by
// const reference.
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
