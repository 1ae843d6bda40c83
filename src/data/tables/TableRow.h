#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/TableFields.h"

namespace tables {

/// One object of a table file. An absent key, or one of the wrong type, reads as 0 or as nothing.
class TableRow {
public:
    explicit TableRow(const Json::Value& value, const TableFields* fields = nullptr)
        : value_(&value), fields_(fields) {}

    const Json::Value& operator[](std::string_view key) const;

    /// Not absent, null, or an empty array or object.
    bool has(std::string_view key) const { return !(*this)[key].empty(); }
    /// Written as a whole number: 0.0 is not.
    bool isInteger(std::string_view key) const;

    int number(std::string_view key) const;
    std::string text(std::string_view key) const;
    /// The objects of a nested array, held to their declaration in kNestedFields where it has one.
    std::vector<TableRow> rows(std::string_view key) const;

    static std::vector<TableRow> rowsOf(const Json::Value& array, const TableFields* fields = nullptr);

private:
    /// A field that the table's declaration lacks, or declares of another kind than the one read, is still read,
    /// and logged once.
    void checkDeclared(std::string_view key, std::optional<Kind> read = std::nullopt) const;

    const Json::Value* value_;
    const TableFields* fields_;  ///< null for rows that no declaration covers, such as those nested in a row
};

/// Each "table.field" that the game has read without its declaration, and "table.field as text" (or "as a number", "as
/// a list") that it has read as another kind than its declaration's, in order: a mistake of the game, which its tests
/// catch.
std::vector<std::string> undeclaredReads();

/// A table file. It tests false, and has no rows, when it is missing or holds no JSON array.
class TableFile {
public:
    enum class Place { Resources, Writable };

    explicit TableFile(const std::string& path, Place place = Place::Resources);
    /// The table that these bytes hold, read as the game reads the file at `path` of its resources: what a module's
    /// package would give the game before it is installed.
    TableFile(const std::string& path, const std::optional<std::string>& text);
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    explicit operator bool() const { return document_.isArray(); }
    const Json::Value& document() const { return document_; }

    int size() const { return static_cast<int>(rows_.size()); }
    /// An empty row past the end.
    TableRow operator[](int index) const;
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    Json::Value document_;
    std::vector<TableRow> rows_;
};

/// What fits a field of `width` bytes with its terminator, never ending inside a character.
std::string fitText(std::string text, int width);

}  // namespace tables
