#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "service/AccountRecords.h"
#include "service/Call.h"

/// How the service reads and writes the records of an account: each through its shape, a hand-edited one refused in
/// its words.
namespace service {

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
/// For the operator, the first record of the account that is of another shape, and where it leaves its shape; empty
/// where every record reads.
std::string misshapenWords(const Json& account);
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
std::string shownText(const OtherAccount& account, const char* member, const std::string& fallback);
int64_t shownNumber(const OtherAccount& account, const char* member, int64_t fallback);
const Json& shownRecord(const OtherAccount& account, const Record& record);
int64_t goldSpentOf(const OtherAccount& account);
const Record* misshapenOf(const OtherAccount& account, std::initializer_list<const Record*> records);
const Json& recordOf(const OtherAccount& account, const Record& record);
/// Whether the account holds the record at all, in whatever shape.
bool shownHolds(const OtherAccount& account, const Record& record);
std::optional<UnreadableRecord> unreadableIn(const OtherAccount& account);

}  // namespace service
