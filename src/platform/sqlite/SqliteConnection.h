#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// An SQLite file on SQLCipher, which is mapped when the first one opens: the game's local stores and the local service
/// both keep theirs so, and this is all that the service links of the platform. Statements are prepared once, take only
/// bound parameters and are reset after every use.
class SqliteConnection {
public:
    using Blob = std::span<const char>;
    using Parameter = std::variant<std::string_view, Blob, int64_t>;
    /// Every column as its bytes; NULL is empty.
    using Row = std::vector<std::string>;
    /// Sees a row of a result, and answers whether it wants the next one.
    using RowReader = std::function<bool(const Row&)>;

    /// `flags` as `sqlite3_open_v2` takes them. Check `isOpen` afterwards, and `error` for why not.
    SqliteConnection(const std::string& path, int flags);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Maps the library unless it is mapped already: empty when it holds every function, or else why not.
    static const std::string& libraryError();

    bool isOpen() const { return connection_ != nullptr; }
    /// The library's message for the latest failure, or why the library did not map.
    std::string error() const;

    /// Keys an SQLCipher file, and reads a page to prove the key, since a wrong key shows only then.
    bool key(std::string_view key);

    /// Binds the parameters, from the first on, and hands the result's rows to `row` until it wants no more.
    /// `SQLITE_DONE` after the last row, `SQLITE_ROW` when `row` stopped early, or the code of the failure.
    int run(const std::string& sql, std::span<const Parameter> parameters, const RowReader& row = {});

    /// How many rows the last statement changed.
    int changes() const;

private:
    struct Release {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3_stmt* prepared(const std::string& sql);

    std::unique_ptr<sqlite3, Release> connection_;
    // Declared after the connection, so that they are finalised before it closes.
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Release>> statements_;
    std::string openError_;
};
