/*
 * Opens SQLCipher files with a key made from the device's id or a fallback, and runs statements
 * that hand back at most one row. A store is had through open(), which maps the library, sets the
 * key and then reads the schema to prove that the key fits. For a file that exists already, a
 * caller tries the keyCandidates() in turn until one opens it. Failures of run() are logged, and
 * one that points to a damaged file sets a flag that stays set for the object's life.
 */
#include "net/store/EncryptedDatabase.h"

#include <sqlite3.h>

#include "core/Settings.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/system/Log.h"

namespace {

/// SQLCipher is mapped by the first store that opens, which many runs never do. Its absence is logged once.
bool libraryMapped() {
    static const bool mapped = [] {
        const std::string& error = SqliteConnection::libraryError();
        if (error.empty())
            engine::log::debug("mapped libsqlcipher.so.0 for local stores");
        else
            engine::log::error("no local stores: {}", error);
        return error.empty();
    }();
    return mapped;
}

}  // namespace

EncryptedDatabase::EncryptedDatabase(const std::string& path)
    : connection_(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {}

std::unique_ptr<EncryptedDatabase> EncryptedDatabase::open(const std::string& path, const std::string& keyText) {
    if (keyText.empty() || !libraryMapped()) return nullptr;
    auto database = std::make_unique<EncryptedDatabase>(path);
    SqliteConnection& connection = database->connection_;
    const std::string key = keyText + settings::get(settings::kStoreKeySuffix);
    // SQLCipher needs the key before the first statement that touches the file. Returning null
    // destroys `database`, and the connection with it.
    if (!connection.isOpen() || !connection.key(key)) {
        engine::log::warn("Error open sql {}", path);
        return nullptr;
    }
    // A wrong key shows only when a page is read.
    if (connection.run("SELECT count(*) FROM sqlite_master", {}) != SQLITE_DONE) return nullptr;
    return database;
}

std::vector<std::string> EncryptedDatabase::keyCandidates() {
    std::vector<std::string> keys = keysOf(host::AnalyticsSink::current().deviceId());
    keys.push_back(settings::get(settings::kStoreFallbackKey));
    return keys;
}

std::vector<std::string> EncryptedDatabase::keysOf(const std::string& device) {
    return {device, settings::get(settings::kStoreKeyPrefix) + device};
}

std::string EncryptedDatabase::keyForNewStore() {
    // Relies on the order of keyCandidates(): the plain device id is first and the fallback key
    // last.
    return analytics::analyticsStarted ? keyCandidates().front() : keyCandidates().back();
}

std::optional<EncryptedDatabase::Row> EncryptedDatabase::run(const std::string& sql,
                                                             std::initializer_list<Parameter> parameters) {
    std::optional<Row> first;
    const int result = connection_.run(sql, parameters, [&](const Row& row) {
        first = row;
        return false;
    });
    // An empty row, unlike no row at all, tells the caller that the statement succeeded without a
    // result, as an UPDATE or DELETE does.
    if (result == SQLITE_DONE) first.emplace();
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        first.reset();
        // SQLite's extended codes carry the primary one in the low byte: SQLITE_CORRUPT_VTAB, 267,
        // gives 11, which is SQLITE_CORRUPT.
        const int primary = result & 0xff;
        const bool damage = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        // A damaged page fails every statement that reaches it: the first says so.
        if (!(damage && damaged_)) engine::log::warn("local store: {} in \"{}\"", connection_.error(), sql);
        damaged_ = damaged_ || damage;
    }
    return first;
}

int EncryptedDatabase::changes() const {
    return connection_.changes();
}
