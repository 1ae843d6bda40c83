#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// An SQLCipher file. Statements are prepared once, take only bound parameters and are reset after every use.
class EncryptedDatabase {
public:
    using Blob = std::span<const char>;
    using Parameter = std::variant<std::string_view, Blob, int64_t>;
    using Row = std::vector<std::string>;

    /// The key is the text followed by the stores' common suffix. An empty path is a database in memory.
    /// Null, with nothing left open, when the key is empty or the file doesn't open with it.
    static std::unique_ptr<EncryptedDatabase> open(const std::string& path, const std::string& keyText);

    /// The key texts that this device's stores may have been written with, in the order to try them.
    static std::vector<std::string> keyCandidates();
    /// The key text of a store that is made anew.
    static std::string keyForNewStore();

    /// The first row, or an empty one when there is none. Nothing, and logged, on failure.
    std::optional<Row> run(const std::string& sql, std::initializer_list<Parameter> parameters = {});

    /// How many rows the last statement changed.
    int changes() const;

private:
    struct Release {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3_stmt* prepared(const std::string& sql);

    std::unique_ptr<sqlite3, Release> connection_;
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Release>> statements_;
};
