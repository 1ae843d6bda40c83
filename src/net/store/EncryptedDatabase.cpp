#include "net/store/EncryptedDatabase.h"

#include <sqlite3.h>

#include "core/Settings.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/SharedLibrary.h"

namespace {

/// SQLCipher is loaded by the first store that opens, which many runs never do.
struct Sqlite {
    decltype(&sqlite3_open) open;
    decltype(&sqlite3_key) key;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_prepare_v2) prepare;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_bind_text64) bindText;
    decltype(&sqlite3_bind_blob64) bindBlob;
    decltype(&sqlite3_bind_int64) bindNumber;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_clear_bindings) clearBindings;
    decltype(&sqlite3_column_count) columnCount;
    decltype(&sqlite3_column_blob) columnBlob;
    decltype(&sqlite3_column_bytes) columnBytes;
    decltype(&sqlite3_errmsg) errorMessage;
    decltype(&sqlite3_changes) changes;
};

/// Null, logged once, when the library is missing: then no store opens, and none exists to call the rest.
const Sqlite* sqlite() {
    using engine::SharedLibrary;
    return SharedLibrary::table<Sqlite>("libsqlcipher.so.0", "local stores", [](SharedLibrary& library, Sqlite& f) {
        return library.find("sqlite3_open", f.open) && library.find("sqlite3_key", f.key) &&
               library.find("sqlite3_close", f.close) && library.find("sqlite3_exec", f.exec) &&
               library.find("sqlite3_prepare_v2", f.prepare) && library.find("sqlite3_finalize", f.finalize) &&
               library.find("sqlite3_bind_text64", f.bindText) && library.find("sqlite3_bind_blob64", f.bindBlob) &&
               library.find("sqlite3_bind_int64", f.bindNumber) && library.find("sqlite3_step", f.step) &&
               library.find("sqlite3_reset", f.reset) && library.find("sqlite3_clear_bindings", f.clearBindings) &&
               library.find("sqlite3_column_count", f.columnCount) &&
               library.find("sqlite3_column_blob", f.columnBlob) &&
               library.find("sqlite3_column_bytes", f.columnBytes) && library.find("sqlite3_errmsg", f.errorMessage) &&
               library.find("sqlite3_changes", f.changes);
    });
}

/// An empty value still needs an address, or SQLite stores NULL.
struct Bind {
    sqlite3_stmt* statement;
    int index;

    int operator()(std::string_view text) const {
        return sqlite()->bindText(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                                  SQLITE_UTF8);
    }
    int operator()(EncryptedDatabase::Blob bytes) const {
        return sqlite()->bindBlob(statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    int operator()(int64_t number) const { return sqlite()->bindNumber(statement, index, number); }
};

EncryptedDatabase::Row readRow(sqlite3_stmt* statement) {
    EncryptedDatabase::Row row(sqlite()->columnCount(statement));
    for (int column = 0; column < std::ssize(row); ++column)
        if (const void* bytes = sqlite()->columnBlob(statement, column))
            row[column].assign(static_cast<const char*>(bytes), sqlite()->columnBytes(statement, column));
    return row;
}

}  // namespace

void EncryptedDatabase::Release::operator()(sqlite3* connection) const {
    sqlite()->close(connection);
}

void EncryptedDatabase::Release::operator()(sqlite3_stmt* statement) const {
    sqlite()->finalize(statement);
}

std::unique_ptr<EncryptedDatabase> EncryptedDatabase::open(const std::string& path, const std::string& keyText) {
    if (keyText.empty()) return nullptr;
    const Sqlite* sql = sqlite();
    if (!sql) return nullptr;
    auto database = std::make_unique<EncryptedDatabase>();
    sqlite3* connection = nullptr;
    const int opened = sql->open(path.empty() ? ":memory:" : path.c_str(), &connection);
    database->connection_.reset(connection);

    const std::string key = keyText + settings::get(settings::kStoreKeySuffix);
    if (opened != SQLITE_OK || sql->key(connection, key.data(), static_cast<int>(key.size())) != SQLITE_OK) {
        engine::log::warn("Error open sql {}", path);
        return nullptr;
    }
    // A wrong key shows only when a page is read.
    if (sql->exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return nullptr;
    return database;
}

std::vector<std::string> EncryptedDatabase::keyCandidates() {
    const std::string device = host::AnalyticsSink::current().deviceId();
    return {device, settings::get(settings::kStoreKeyPrefix) + device, settings::get(settings::kStoreFallbackKey)};
}

std::string EncryptedDatabase::keyForNewStore() {
    return analytics::analyticsStarted ? keyCandidates().front() : keyCandidates().back();
}

sqlite3_stmt* EncryptedDatabase::prepared(const std::string& sql) {
    auto& statement = statements_[sql];
    sqlite3_stmt* fresh = nullptr;
    if (!statement && sqlite()->prepare(connection_.get(), sql.c_str(), -1, &fresh, nullptr) == SQLITE_OK)
        statement.reset(fresh);
    return statement.get();
}

std::optional<EncryptedDatabase::Row> EncryptedDatabase::run(const std::string& sql,
                                                             std::initializer_list<Parameter> parameters) {
    sqlite3_stmt* statement = prepared(sql);
    int result = statement ? SQLITE_OK : SQLITE_ERROR;
    int index = 0;
    for (const Parameter& parameter : parameters)
        if (result == SQLITE_OK) result = std::visit(Bind{statement, ++index}, parameter);
    if (result == SQLITE_OK) result = sqlite()->step(statement);

    std::optional<Row> row;
    if (result == SQLITE_ROW)
        row = readRow(statement);
    else if (result == SQLITE_DONE)
        row.emplace();
    else
        engine::log::warn("local store: {} in \"{}\"", sqlite()->errorMessage(connection_.get()), sql);
    if (statement) {
        sqlite()->reset(statement);
        sqlite()->clearBindings(statement);
    }
    return row;
}

int EncryptedDatabase::changes() const {
    return sqlite()->changes(connection_.get());
}
