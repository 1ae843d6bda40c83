#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlite/SqliteConnection.h"

/// An SQLCipher file of the game's, keyed for this device.
class EncryptedDatabase {
public:
    using Blob = SqliteConnection::Blob;
    using Parameter = SqliteConnection::Parameter;
    using Row = SqliteConnection::Row;

    /// The key is the text followed by the stores' common suffix. An empty path is a database in memory.
    /// Null, with nothing left open, when the key is empty or the file doesn't open with it.
    static std::unique_ptr<EncryptedDatabase> open(const std::string& path, const std::string& keyText);

    /// The key texts that this device's stores may have been written with, in the order to try them.
    static std::vector<std::string> keyCandidates();
    /// Of those, the ones that the device's id `device` makes, which a store opens only for that id.
    static std::vector<std::string> keysOf(const std::string& device);
    /// The key text of a store that is made anew.
    static std::string keyForNewStore();

    /// The first row, or an empty one when there is none. Nothing, and logged, on failure.
    std::optional<Row> run(const std::string& sql, std::initializer_list<Parameter> parameters = {});

    /// How many rows the last statement changed.
    int changes() const;
    /// Whether a page failed as it was read: a store that opened, and is damaged further in.
    bool damaged() const { return damaged_; }

    explicit EncryptedDatabase(const std::string& path);

private:
    SqliteConnection connection_;
    bool damaged_ = false;
};
