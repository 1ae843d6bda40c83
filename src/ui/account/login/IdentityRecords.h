#pragma once

#include <optional>
#include <span>
#include <string>

/// The records that lead the device to the player's account: the device's id, the visitor's number and the tries of
/// his login with no number. Each is kept in more than one place, so that the loss or damage of any one file costs
/// the player nothing. They are read by one rule, which a new record cannot skip, as every record is a row of the
/// table below: a copy is judged by what binds it, a check of its own or the copies that agree with it, and by the
/// store that the device's id opens, never by its alphabet alone; a copy that is missing, damaged or names another
/// value is mended from the value that the rule takes, never the other way round, and a file of them that was lost or
/// damaged is told once, set aside where it held anything, so that the next start finds them agreeing and says nothing.
namespace identity_records {

enum class Record {
    DeviceId,
    VisitorNumber,
    /// The login with no number that waits for the service's word (`visitorLoginTry`).
    LoginTry,
    /// The try whose yes the service confirmed (`visitorAccountTry`).
    AccountTry,
};

/// How a place keeps its copy.
enum class Where {
    /// A file as the edition keeps its own, in its container where it packs them, read as the older game wrote it.
    GameFile,
    /// A plain file of the data folder, as the older game wrote it.
    PlainFile,
    /// A plain file of the data folder that holds the value and a check of its own.
    CheckedFile,
    /// An entry of the settings, which their own check binds (`settings_check`).
    Setting,
    /// An item of the encrypted achievement store, which only the device's id opens.
    StoreItem,
};

struct Place {
    Where where;
    const char* name;
};

/// A record, the places that keep it, first the one that the game always read, and what the player reads of it.
struct RecordRow {
    Record record;
    const char* name;
    std::span<const Place> places;
    /// Strings table keys: a file of it damaged or naming another value, mended from a copy; a file of it missing,
    /// made again from a copy; a file damaged that no copy mends.
    const char* mended;
    const char* restored;
    const char* lost;
    /// A file of it damaged that no copy mends, while the try that made the account stands and leads the device to it
    /// still; none where the try is no witness of the record.
    const char* foundByTheTry = nullptr;
};

/// Every record, walked by the tests of the rule.
std::span<const RecordRow> table();

/// The value that the rule takes from the record's places, each place that lacks it mended; none where no place
/// holds one, the player told where a file of it was damaged.
std::optional<std::string> read(Record record);
/// Keeps the value in every place of the record. Gives whether every place took it.
bool keep(Record record, const std::string& value);
/// Takes the record out of every place.
void drop(Record record);

/// Decides the device's id before anything reads it, mending its copies, and keeps a new one in all of them. Where
/// the settings lost the id and the one that its files agree on does not open the achievement store, the store waits,
/// unopened, for the service to name the device's id.
void mendAtTheStart();

/// Whether the store waits for the service's id, and stays closed until then.
bool storeWaitsForItsId();
/// The id that the service named at the visitor's login, or none: the store that waits for it, or one set aside, that
/// it opens takes its place, and the device's id takes it over the files that named another device's. A store that
/// waited for an id that does not come or opens nothing is set aside, told once, and a new one begins. Gives whether
/// the device took the id.
bool takeTheIdFromTheService(const std::string& id);
/// The login brought no id: a store that waited for it is set aside, as above.
void setTheHeldStoreAside();

}  // namespace identity_records
