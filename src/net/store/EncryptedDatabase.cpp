#include "net/store/EncryptedDatabase.h"

#include <sqlite3.h>

#include "core/Settings.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/system/Log.h"

namespace {

/// An empty value still needs an address, or SQLite stores NULL.
struct Bind {
    sqlite3_stmt* statement;
    int index;

    int operator()(std::string_view text) const {
        return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    }
    int operator()(EncryptedDatabase::Blob bytes) const {
        return sqlite3_bind_blob64(statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    int operator()(int64_t number) const { return sqlite3_bind_int64(statement, index, number); }
};

EncryptedDatabase::Row readRow(sqlite3_stmt* statement) {
    EncryptedDatabase::Row row(sqlite3_column_count(statement));
    for (int column = 0; column < std::ssize(row); ++column)
        if (const void* bytes = sqlite3_column_blob(statement, column))
            row[column].assign(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
    return row;
}

}  // namespace

void EncryptedDatabase::Release::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

void EncryptedDatabase::Release::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<EncryptedDatabase> EncryptedDatabase::open(const std::string& path, const std::string& keyText) {
    if (keyText.empty()) return nullptr;
    auto database = std::make_unique<EncryptedDatabase>();
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open(path.empty() ? ":memory:" : path.c_str(), &connection);
    database->connection_.reset(connection);

    const std::string key = keyText + settings::get(settings::kStoreKeySuffix);
    if (opened != SQLITE_OK || sqlite3_key(connection, key.data(), static_cast<int>(key.size())) != SQLITE_OK) {
        engine::log::warn("Error open sql {}", path);
        return nullptr;
    }
    // A wrong key shows only when a page is read.
    if (sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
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
    if (!statement && sqlite3_prepare_v2(connection_.get(), sql.c_str(), -1, &fresh, nullptr) == SQLITE_OK)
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
    if (result == SQLITE_OK) result = sqlite3_step(statement);

    std::optional<Row> row;
    if (result == SQLITE_ROW)
        row = readRow(statement);
    else if (result == SQLITE_DONE)
        row.emplace();
    else
        engine::log::warn("local store: {} in \"{}\"", sqlite3_errmsg(connection_.get()), sql);
    if (statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    return row;
}

int EncryptedDatabase::changes() const {
    return sqlite3_changes(connection_.get());
}
