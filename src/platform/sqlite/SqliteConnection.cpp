#include "platform/sqlite/SqliteConnection.h"

#include <dlfcn.h>
#include <sqlite3.h>

namespace {

constexpr const char* kLibrary = "libsqlcipher.so.0";

struct Sqlite {
    decltype(&sqlite3_open_v2) open;
    decltype(&sqlite3_key) key;
    decltype(&sqlite3_close) close;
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

template <class Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

struct Loaded {
    Sqlite functions{};
    std::string error;  ///< Empty when every function was found.
};

/// Many runs open no file at all, and never map the library. Once, however many threads ask.
const Loaded& loaded() {
    static const Loaded library = [] {
        Loaded result;
        void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        Sqlite& f = result.functions;
        const bool complete =
            handle && find(handle, "sqlite3_open_v2", f.open) && find(handle, "sqlite3_key", f.key) &&
            find(handle, "sqlite3_close", f.close) && find(handle, "sqlite3_prepare_v2", f.prepare) &&
            find(handle, "sqlite3_finalize", f.finalize) && find(handle, "sqlite3_bind_text64", f.bindText) &&
            find(handle, "sqlite3_bind_blob64", f.bindBlob) && find(handle, "sqlite3_bind_int64", f.bindNumber) &&
            find(handle, "sqlite3_step", f.step) && find(handle, "sqlite3_reset", f.reset) &&
            find(handle, "sqlite3_clear_bindings", f.clearBindings) &&
            find(handle, "sqlite3_column_count", f.columnCount) && find(handle, "sqlite3_column_blob", f.columnBlob) &&
            find(handle, "sqlite3_column_bytes", f.columnBytes) && find(handle, "sqlite3_errmsg", f.errorMessage) &&
            find(handle, "sqlite3_changes", f.changes);
        if (!complete) {
            const char* why = dlerror();
            result.error = std::string(kLibrary) + " is missing or incomplete" + (why ? std::string(": ") + why : "");
        }
        return result;
    }();
    return library;
}

/// Null when the library is missing: then no file opens, and none exists to call the rest.
const Sqlite* sqlite() {
    return loaded().error.empty() ? &loaded().functions : nullptr;
}

/// An empty value still needs an address, or SQLite stores NULL.
struct Bind {
    sqlite3_stmt* statement;
    int index;

    int operator()(std::string_view text) const {
        return sqlite()->bindText(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                                  SQLITE_UTF8);
    }
    int operator()(SqliteConnection::Blob bytes) const {
        return sqlite()->bindBlob(statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    int operator()(int64_t number) const { return sqlite()->bindNumber(statement, index, number); }
};

SqliteConnection::Row readRow(sqlite3_stmt* statement) {
    SqliteConnection::Row row(sqlite()->columnCount(statement));
    for (int column = 0; column < std::ssize(row); ++column)
        if (const void* bytes = sqlite()->columnBlob(statement, column))
            row[column].assign(static_cast<const char*>(bytes), sqlite()->columnBytes(statement, column));
    return row;
}

}  // namespace

void SqliteConnection::Release::operator()(sqlite3* connection) const {
    sqlite()->close(connection);
}

void SqliteConnection::Release::operator()(sqlite3_stmt* statement) const {
    sqlite()->finalize(statement);
}

SqliteConnection::SqliteConnection(const std::string& path, int flags) {
    if (!sqlite()) return;
    sqlite3* opened = nullptr;
    // SQLite hands out a connection even when it fails, to carry the message.
    const int result = sqlite()->open(path.empty() ? ":memory:" : path.c_str(), &opened, flags, nullptr);
    connection_.reset(opened);
    if (result != SQLITE_OK) {
        openError_ = "cannot open " + path + (opened ? std::string(": ") + sqlite()->errorMessage(opened) : "");
        connection_.reset();
    }
}

SqliteConnection::~SqliteConnection() = default;

const std::string& SqliteConnection::libraryError() {
    return loaded().error;
}

std::string SqliteConnection::error() const {
    if (!sqlite()) return loaded().error;
    return connection_ ? sqlite()->errorMessage(connection_.get()) : openError_;
}

bool SqliteConnection::key(std::string_view key) {
    return connection_ && sqlite()->key(connection_.get(), key.data(), static_cast<int>(key.size())) == SQLITE_OK;
}

sqlite3_stmt* SqliteConnection::prepared(const std::string& sql) {
    auto& statement = statements_[sql];
    if (statement) return statement.get();
    sqlite3_stmt* fresh = nullptr;
    if (sqlite()->prepare(connection_.get(), sql.c_str(), -1, &fresh, nullptr) != SQLITE_OK) {
        statements_.erase(sql);
        return nullptr;
    }
    statement.reset(fresh);
    return fresh;
}

int SqliteConnection::run(const std::string& sql, std::span<const Parameter> parameters, const RowReader& row) {
    if (!connection_) return SQLITE_MISUSE;
    sqlite3_stmt* statement = prepared(sql);
    if (!statement) return SQLITE_ERROR;
    int result = SQLITE_OK;
    int index = 0;
    for (const Parameter& parameter : parameters)
        if (result == SQLITE_OK) result = std::visit(Bind{statement, ++index}, parameter);
    if (result == SQLITE_OK)
        while ((result = sqlite()->step(statement)) == SQLITE_ROW)
            if (row && !row(readRow(statement))) break;
    sqlite()->reset(statement);
    sqlite()->clearBindings(statement);
    return result;
}

int SqliteConnection::changes() const {
    return sqlite()->changes(connection_.get());
}
