#include "service/Database.h"

#include <sqlite3.h>

namespace service {

Database::Database(const std::filesystem::path& file)
    : connection_(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) {
    if (!connection_.isOpen()) error_ = connection_.error();
}

bool Database::run(const std::string& sql, std::initializer_list<std::string_view> parameters,
                   const std::function<void(const Row&)>& row) {
    if (!connection_.isOpen()) return false;
    const std::vector<SqliteConnection::Parameter> bound(parameters.begin(), parameters.end());
    const int result = connection_.run(sql, bound, [&](const Row& values) {
        if (row) row(values);
        return true;
    });
    if (result == SQLITE_DONE) return true;
    // A failure that SQLite answers by ending the transaction itself, as a full disk, leaves the rollback after it
    // nothing to end: the failure is what the caller tells of.
    if (sql == "ROLLBACK" && !error_.empty()) return false;
    error_ = "cannot run \"" + sql + "\": " + connection_.error();
    return false;
}

}  // namespace service
