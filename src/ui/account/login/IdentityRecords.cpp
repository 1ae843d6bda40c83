#include "ui/account/login/IdentityRecords.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/Digest.h"
#include "core/Settings.h"
#include "net/store/EncryptedDatabase.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/host/AnalyticsSink.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/common/DamagedFileNotice.h"

namespace identity_records {
namespace {

/// The store that the device's id is the key of, and that keeps a copy of the visitor's number.
constexpr const char* kStoreFile = "achievement.db";

constexpr Place kDeviceIdPlaces[] = {
    {Where::PlainFile, "device_id"},
    {Where::Setting, "deviceId"},
    {Where::CheckedFile, "device_id.copy"},
};
constexpr Place kVisitorNumberPlaces[] = {
    {Where::GameFile, "fake_phone_num"},
    {Where::StoreItem, "visitorPhone"},
};
constexpr Place kLoginTryPlaces[] = {
    {Where::Setting, "visitorLoginTry"},
    {Where::CheckedFile, "login_try"},
};
constexpr Place kAccountTryPlaces[] = {
    {Where::Setting, "visitorAccountTry"},
    {Where::CheckedFile, "account_try"},
};

constexpr RecordRow kTable[] = {
    {Record::DeviceId, "device id", kDeviceIdPlaces, "device_id_mended", "device_id_restored", "device_id_lost"},
    {Record::VisitorNumber, "visitor's number", kVisitorNumberPlaces, "visitor_record_mended",
     "visitor_record_restored", "visitor_record_lost", "visitor_record_found_by_try"},
    {Record::LoginTry, "login's try", kLoginTryPlaces, "login_try_mended", "login_try_restored", "login_try_lost"},
    {Record::AccountTry, "account's try", kAccountTryPlaces, "login_try_mended", "login_try_restored",
     "login_try_lost"},
};

const RecordRow& rowOf(Record record) {
    return *std::ranges::find(kTable, record, &RecordRow::record);
}

constexpr size_t kLoginTryDigits = 32;

bool isDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool isLoginTry(std::string_view text) {
    return text.size() == kLoginTryDigits &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// Whether the value has the record's form: a form that another device's value has too, so that it binds nothing.
bool hasItsForm(Record record, std::string_view value) {
    switch (record) {
        case Record::DeviceId: return host::AnalyticsSink::isDeviceId(value);
        case Record::VisitorNumber: return isDigits(value);
        case Record::LoginTry:
        case Record::AccountTry: return isLoginTry(value);
    }
    return false;
}

/// The check that a checked file keeps after its value, of the record's name and the value, so that a byte changed,
/// a file cut short or the copy of another record reads as damaged.
std::string checkOf(const RecordRow& row, std::string_view value) {
    constexpr size_t kCheckDigits = 16;
    return sha256Hex(std::string(row.name) + '\n' + std::string(value)).substr(0, kCheckDigits);
}

enum class State { Missing, Damaged, Holds };

struct Reading {
    State state = State::Missing;
    std::string value;
};

/// What a file held, as its record's form reads it: the game's file of the number keeps a NUL after its digits, so
/// that one cut short reads as damaged.
std::optional<std::string> valueInFile(const RecordRow& row, const Place& place, const std::string& text) {
    if (place.where == Where::GameFile) {
        const size_t end = text.find('\0');
        if (end == text.npos || text.find_first_not_of('\0', end) != text.npos) return std::nullopt;
        return text.substr(0, end);
    }
    if (place.where == Where::CheckedFile) {
        const size_t end = text.find('\n');
        if (end == text.npos || text.substr(end + 1) != checkOf(row, text.substr(0, end)) + '\n') return std::nullopt;
        return text.substr(0, end);
    }
    return text;
}

Reading readPlace(const RecordRow& row, const Place& place) {
    std::optional<std::string> value;
    switch (place.where) {
        case Where::Setting:
            value = engine::UserDefault::getString(place.name);
            if (value->empty()) return {};
            break;
        case Where::StoreItem:
            // A store that is not there holds no copy, and is not opened to say so: a first start maps no store.
            if (std::string item; holdsAnything(keptFilePath(kStoreFile)) &&
                                  AchievementsManager::getInstance()->get(place.name, item) && !item.empty())
                value = item;
            else
                return {};
            break;
        default: {
            const KeptFile kept =
                readKeptFile(place.name, place.where == Where::GameFile ? KeptForm::AsResources : KeptForm::Plain);
            if (!kept.text) return {kept.damaged ? State::Damaged : State::Missing, {}};
            value = valueInFile(row, place, *kept.text);
        }
    }
    if (!value || !hasItsForm(row.record, *value)) return {State::Damaged, {}};
    return {State::Holds, *value};
}

bool isFile(const Place& place) {
    return place.where == Where::GameFile || place.where == Where::PlainFile || place.where == Where::CheckedFile;
}

/// A place that its form alone does not bind: a file as the older game wrote it.
bool bindsItself(const Place& place) {
    return place.where != Where::GameFile && place.where != Where::PlainFile;
}

bool writePlace(const RecordRow& row, const Place& place, const std::string& value) {
    switch (place.where) {
        case Where::Setting: return engine::UserDefault::setString(place.name, value);
        case Where::StoreItem: return AchievementsManager::getInstance()->set(place.name, value);
        case Where::GameFile: return ChessWriteFile(place.name, value + '\0');
        case Where::PlainFile: return engine::FileUtils::writeFile(keptFilePath(place.name), value);
        case Where::CheckedFile:
            return engine::FileUtils::writeFile(keptFilePath(place.name), value + '\n' + checkOf(row, value) + '\n');
    }
    return false;
}

void dropPlace(const Place& place) {
    switch (place.where) {
        case Where::Setting: engine::UserDefault::remove(place.name); break;
        case Where::StoreItem: AchievementsManager::getInstance()->set(place.name, ""); break;
        default: engine::FileUtils::removeFile(keptFilePath(place.name));
    }
}

/// The device's id binds itself where it opens the store that it is the key of: a store that opens by the common
/// key binds no id.
bool opensTheStore(const std::string& id, const std::string& store = keptFilePath(kStoreFile)) {
    if (!holdsAnything(store)) return false;
    return std::ranges::any_of(EncryptedDatabase::keysOf(id),
                               [&](const std::string& key) { return EncryptedDatabase::open(store, key) != nullptr; });
}

/// Whether any place of the record holds something, read as it stands, before any rule mends it.
bool standsAnywhere(Record record) {
    const RecordRow& row = rowOf(record);
    return std::ranges::any_of(row.places,
                               [&](const Place& place) { return readPlace(row, place).state != State::Missing; });
}

bool opensByTheCommonKey() {
    return EncryptedDatabase::open(keptFilePath(kStoreFile), settings::get(settings::kStoreFallbackKey)) != nullptr;
}

struct Candidate {
    std::string value;
    int copies = 0;
    bool bound = false;
    size_t first = 0;
};

/// The value that the places bind: the one that opens the store, for the device's id; else the one that most copies
/// name, a copy that binds itself before one that its alphabet alone reads, the place read first before the others.
std::optional<std::string> decide(const RecordRow& row, std::span<const Reading> readings) {
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].state != State::Holds) continue;
        auto found = std::ranges::find(candidates, readings[i].value, &Candidate::value);
        if (found == candidates.end()) found = candidates.insert(candidates.end(), {readings[i].value, 0, false, i});
        ++found->copies;
        found->bound = found->bound || bindsItself(row.places[i]);
    }
    if (candidates.empty()) return std::nullopt;
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        if (a.copies != b.copies) return a.copies > b.copies;
        return a.bound && !b.bound;
    });
    // The store that an id opens breaks a tie of copies, never outweighs them: a store brought from another device
    // with one file of its id does not carry the device into that device's account.
    if (row.record == Record::DeviceId && candidates.size() > 1)
        for (const Candidate& candidate : candidates) {
            if (candidate.copies != candidates.front().copies || candidate.bound != candidates.front().bound) break;
            if (opensTheStore(candidate.value)) return candidate.value;
        }
    return candidates.front().value;
}

void tell(const char* file, const char* words) {
    tellOfDamagedFile(file, LL(words));
}

/// Each place that lacks the value takes it; a file that held something else is set aside first, for support to read,
/// and told, and so is a file that went missing while another file or the store kept the value.
void mend(const RecordRow& row, std::span<const Reading> readings, const std::string& value) {
    const bool keptElsewhere = std::ranges::any_of(row.places, [&](const Place& place) {
        const Reading& reading = readings[&place - row.places.data()];
        return place.where != Where::Setting && reading.state == State::Holds && reading.value == value;
    });
    for (size_t i = 0; i < readings.size(); ++i) {
        const Place& place = row.places[i];
        const Reading& reading = readings[i];
        if (reading.state == State::Holds && reading.value == value) continue;
        const bool heldOther = reading.state != State::Missing;
        if (isFile(place) && heldOther) {
            engine::log::warn("{} held no {} of this device's: it is kept as {}", place.name, row.name,
                              setDamagedFileAside(keptFilePath(place.name)));
            // A sound file that names another value is no damage: the device's other records outweigh it.
            tellOfFile(place.name, reading.state == State::Damaged ? FileFault::Damaged : FileFault::Outweighed,
                       LL(row.mended));
        } else if (isFile(place) && keptElsewhere && !bindsItself(place)) {
            engine::log::warn("{} was missing: its copy names the {}", place.name, row.name);
            tellOfFile(place.name, FileFault::Missing, LL(row.restored));
        }
        if (!writePlace(row, place, value)) engine::log::warn("cannot keep the {} in {}", row.name, place.name);
    }
}

}  // namespace

std::span<const RecordRow> table() {
    return kTable;
}

std::optional<std::string> read(Record record) {
    const RecordRow& row = rowOf(record);
    std::vector<Reading> readings;
    for (const Place& place : row.places) readings.push_back(readPlace(row, place));
    if (const std::optional<std::string> value = decide(row, readings)) {
        mend(row, readings, *value);
        return value;
    }
    for (size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].state != State::Damaged || !isFile(row.places[i])) continue;
        const Place& place = row.places[i];
        engine::log::warn("{} is damaged, and no copy names the {}: it is kept as {}", place.name, row.name,
                          setDamagedFileAside(keptFilePath(place.name)));
        tell(place.name, row.foundByTheTry && read(Record::AccountTry) ? row.foundByTheTry : row.lost);
    }
    return std::nullopt;
}

bool keep(Record record, const std::string& value) {
    const RecordRow& row = rowOf(record);
    bool kept = true;
    for (const Place& place : row.places)
        if (!writePlace(row, place, value)) {
            engine::log::warn("cannot keep the {} in {}", row.name, place.name);
            kept = false;
        }
    return kept;
}

void drop(Record record) {
    for (const Place& place : rowOf(record).places) dropPlace(place);
}

namespace {

/// Whether the store waits, unopened, for the service to name the id that opens it.
struct HeldStore {
    bool held = false;
};

bool& storeHeld() {
    return engine::immortal<HeldStore>().held;
}

/// The setting that names the id that a start drew where every copy of the device's id was lost, until the service
/// names the device's own: its files then held no other device's id, but the one drawn in place of the lost one.
constexpr const char* kDrawnIdKey = "deviceIdDrawn";

bool idWasDrawn() {
    const std::string drawn = engine::UserDefault::getString(kDrawnIdKey);
    return !drawn.empty() && drawn == host::AnalyticsSink::current().deviceId();
}

/// The stores that earlier starts set aside, by the names that `setDamagedFileAside` gives.
std::vector<std::string> storesSetAside() {
    constexpr int kCopies = 9;
    const std::string store = keptFilePath(kStoreFile);
    std::vector<std::string> aside;
    for (int copy = 1; copy <= kCopies; ++copy)
        if (std::string path = copy == 1 ? store + ".damaged" : fmt::format("{}.damaged.{}", store, copy);
            holdsAnything(path))
            aside.push_back(std::move(path));
    return aside;
}

/// The service named `id`, which opens the store: the device's files of its id, which named another device's, are set
/// aside for support to read, told once, and every place takes the device's own.
void giveTheIdBack(const std::string& id, bool opensTheStore) {
    // Each file is told by what it held: another device's id, set aside, or none, as every copy was lost.
    const bool drawn = idWasDrawn();
    for (const Place& place : rowOf(Record::DeviceId).places) {
        if (!isFile(place)) continue;
        if (drawn || !holdsAnything(keptFilePath(place.name))) {
            tellOfFile(place.name, FileFault::Missing, LL("device_id_found_by_the_service"));
            continue;
        }
        engine::log::warn("{} named another device's id: it is kept as {}", place.name,
                          setDamagedFileAside(keptFilePath(place.name)));
        tellOfFile(place.name, FileFault::Outweighed,
                   LL(opensTheStore ? "device_id_given_back" : "device_id_named_another"));
    }
    engine::UserDefault::remove(kDrawnIdKey);
    keep(Record::DeviceId, id);
    engine::log::warn("the service named the device's own id, which opens {}", kStoreFile);
}

}  // namespace

bool storeWaitsForItsId() {
    return storeHeld();
}

void setTheHeldStoreAside() {
    if (!std::exchange(storeHeld(), false)) return;
    engine::log::warn("no id that the service named opens {}: it is kept as {}", kStoreFile,
                      setDamagedFileAside(keptFilePath(kStoreFile)));
    tellOfFile(kStoreFile, FileFault::Unopened, LL("achievements_store_set_aside"));
}

bool takeTheIdFromTheService(const std::string& id) {
    const bool named = host::AnalyticsSink::isDeviceId(id) && id != host::AnalyticsSink::current().deviceId();
    if (named && storeHeld() && opensTheStore(id)) {
        storeHeld() = false;
        giveTheIdBack(id, true);
        return true;
    }
    setTheHeldStoreAside();
    if (!named) return false;
    // With no store to open, as the hall keeps none, the id that the service named by the try that made the account
    // is the device's own, which its files lost or that named another device's.
    if (!holdsAnything(keptFilePath(kStoreFile))) {
        giveTheIdBack(id, false);
        return true;
    }
    // A store that an earlier start set aside, as the service could not be asked then, comes back to its place, and
    // the one begun since under another device's id goes aside in its turn.
    const std::vector<std::string> aside = storesSetAside();
    const auto own = std::ranges::find_if(aside, [&](const std::string& path) { return opensTheStore(id, path); });
    if (own == aside.end()) return false;
    AchievementsManager::getInstance()->close();
    const std::string store = keptFilePath(kStoreFile);
    if (holdsAnything(store))
        engine::log::warn("{} was begun under another device's id: it is kept as {}", kStoreFile,
                          setDamagedFileAside(store));
    if (!engine::FileUtils::renameFile(*own, store)) {
        engine::log::warn("cannot put {} back in its place", *own);
        return false;
    }
    giveTheIdBack(id, true);
    return true;
}

void mendAtTheStart() {
    storeHeld() = false;
    const RecordRow& row = rowOf(Record::DeviceId);
    // The settings, whose check binds them, are the id's one copy that another device's files cannot name.
    const bool settingsNameAnId = std::ranges::any_of(row.places, [](const Place& place) {
        return place.where == Where::Setting && !engine::UserDefault::getString(place.name).empty();
    });
    // The ids that the copies named before the rule mends them, of which the device's other copies may outweigh one.
    std::vector<std::string> named;
    for (const Place& place : row.places)
        if (Reading reading = readPlace(row, place); reading.state == State::Holds) named.push_back(reading.value);
    const std::optional<std::string> id = read(Record::DeviceId);
    const std::string store = keptFilePath(kStoreFile);
    if (!id) {
        const std::string made = host::AnalyticsSink::current().deviceId();
        keep(Record::DeviceId, made);
        engine::UserDefault::setString(kDrawnIdKey, made);
        // Every copy lost: a store that the new id does not open is the device's own, whose id the service alone
        // knows now, and names to the login that proves the try of the account. It waits for that login, as below,
        // and is never told damaged for it.
        if (holdsAnything(store) && standsAnywhere(Record::AccountTry) && !opensTheStore(made) &&
            !opensByTheCommonKey()) {
            engine::log::warn("no copy names the device's id, which {} needs: it waits for the service's word",
                              kStoreFile);
            storeHeld() = true;
        }
        return;
    }
    if (!holdsAnything(store) || opensTheStore(*id) || opensByTheCommonKey()) return;
    // A store that opens by an id that the device's other copies outweighed came from that other device with its
    // file: it is set aside, told, and a new one begins, as the account is the device's own.
    if (std::ranges::any_of(named, [&](const std::string& other) { return other != *id && opensTheStore(other); })) {
        engine::log::warn("{} is another device's, whose id the device's own copies outweigh: it is kept as {}",
                          kStoreFile, setDamagedFileAside(store));
        tellOfFile(kStoreFile, FileFault::Outweighed, LL("achievements_store_outweighed"));
        return;
    }
    // Without them, the files that agree on an id that does not open the store are another device's, or the store's
    // own id is in no copy: no record of the device gives the key back, and only the service knows the device's id.
    // The store waits, unopened and untold, for the visitor's login, which asks the service for the id by the try that
    // made the account (`takeTheIdFromTheService`); a login that brings none sets it aside.
    if (settingsNameAnId) return;
    engine::log::warn("the device's id does not open {}, and no copy names another: it waits for the service's word",
                      kStoreFile);
    storeHeld() = true;
}

}  // namespace identity_records
