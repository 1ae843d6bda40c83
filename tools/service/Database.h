#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace service {

/// An SQLite file of texts. Statements are prepared once and take only bound parameters.
class Database {
public:
    using Row = std::vector<std::string>;

    /// Check `isOpen` and `error` afterwards.
    explicit Database(const std::filesystem::path& file);
    ~Database();

    bool isOpen() const { return connection_ != nullptr; }
    /// The latest failure, for a log line.
    const std::string& error() const { return error_; }

    /// Runs one statement, handing each row of its result to `row`. False, and the error kept, on failure.
    bool run(const std::string& sql, std::initializer_list<std::string_view> parameters = {},
             const std::function<void(const Row&)>& row = {});

private:
    struct Release {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    bool fail(const std::string& what);

    std::unique_ptr<sqlite3, Release> connection_;
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Release>> statements_;
    std::string error_;
};

}  // namespace service
