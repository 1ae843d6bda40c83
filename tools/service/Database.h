#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/sqlite/SqliteConnection.h"

namespace service {

/// An SQLite file of texts. Statements are prepared once and take only bound parameters.
class Database {
public:
    using Row = SqliteConnection::Row;

    /// Check `isOpen` and `error` afterwards.
    explicit Database(const std::filesystem::path& file);

    bool isOpen() const { return connection_.isOpen(); }
    /// The latest failure, for a log line.
    const std::string& error() const { return error_; }

    /// Runs one statement, handing each row of its result to `row`. False, and the error kept, on failure.
    bool run(const std::string& sql, std::initializer_list<std::string_view> parameters = {},
             const std::function<void(const Row&)>& row = {});

private:
    SqliteConnection connection_;
    std::string error_;
};

}  // namespace service
