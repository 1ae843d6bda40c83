#include "service/Database.h"

#include <dlfcn.h>
#include <sqlite3.h>

namespace service {
namespace {

/// The library is mapped by the first store that opens, as the game does with its own stores: a game that starts no
/// service never maps it.
struct Sqlite {
    decltype(&sqlite3_open_v2) open;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_prepare_v2) prepare;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_bind_text64) bindText;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_clear_bindings) clearBindings;
    decltype(&sqlite3_column_count) columnCount;
    decltype(&sqlite3_column_blob) columnBlob;
    decltype(&sqlite3_column_bytes) columnBytes;
    decltype(&sqlite3_errmsg) errorMessage;
};

template <class Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

/// Null when the library or one of its functions is missing.
const Sqlite* sqlite() {
    static const Sqlite* const loaded = []() -> const Sqlite* {
        void* library = dlopen("libsqlcipher.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Sqlite f;
        const bool complete =
            find(library, "sqlite3_open_v2", f.open) && find(library, "sqlite3_close", f.close) &&
            find(library, "sqlite3_prepare_v2", f.prepare) && find(library, "sqlite3_finalize", f.finalize) &&
            find(library, "sqlite3_bind_text64", f.bindText) && find(library, "sqlite3_step", f.step) &&
            find(library, "sqlite3_reset", f.reset) && find(library, "sqlite3_clear_bindings", f.clearBindings) &&
            find(library, "sqlite3_column_count", f.columnCount) &&
            find(library, "sqlite3_column_blob", f.columnBlob) &&
            find(library, "sqlite3_column_bytes", f.columnBytes) && find(library, "sqlite3_errmsg", f.errorMessage);
        return complete ? &f : nullptr;
    }();
    return loaded;
}

}  // namespace

void Database::Release::operator()(sqlite3* connection) const {
    sqlite()->close(connection);
}

void Database::Release::operator()(sqlite3_stmt* statement) const {
    sqlite()->finalize(statement);
}

Database::Database(const std::filesystem::path& file) {
    if (!sqlite()) {
        error_ = "libsqlcipher.so.0 is missing or incomplete";
        return;
    }
    sqlite3* opened = nullptr;
    const int result = sqlite()->open(file.c_str(), &opened,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection_.reset(opened);
    if (result != SQLITE_OK) {
        fail("cannot open " + file.string());
        connection_.reset();
    }
}

Database::~Database() {
    // The statements go before the connection that made them.
    statements_.clear();
}

bool Database::fail(const std::string& what) {
    error_ = what + (connection_ ? std::string(": ") + sqlite()->errorMessage(connection_.get()) : "");
    return false;
}

bool Database::run(const std::string& sql, std::initializer_list<std::string_view> parameters,
                   const std::function<void(const Row&)>& row) {
    if (!connection_) return false;
    auto& prepared = statements_[sql];
    if (!prepared) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite()->prepare(connection_.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            statements_.erase(sql);
            return fail("cannot prepare \"" + sql + "\"");
        }
        prepared.reset(statement);
    }
    sqlite3_stmt* statement = prepared.get();
    int index = 1;
    for (const std::string_view text : parameters)
        // An empty text still needs an address, or SQLite binds NULL.
        sqlite()->bindText(statement, index++, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                           SQLITE_UTF8);
    int result = SQLITE_ROW;
    Row values;
    while ((result = sqlite()->step(statement)) == SQLITE_ROW) {
        if (!row) continue;
        values.assign(sqlite()->columnCount(statement), {});
        for (int column = 0; column < std::ssize(values); ++column)
            if (const void* bytes = sqlite()->columnBlob(statement, column))
                values[column].assign(static_cast<const char*>(bytes), sqlite()->columnBytes(statement, column));
        row(values);
    }
    sqlite()->reset(statement);
    sqlite()->clearBindings(statement);
    return result == SQLITE_DONE || fail("cannot run \"" + sql + "\"");
}

}  // namespace service
