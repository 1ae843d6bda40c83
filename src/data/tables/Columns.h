#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <variant>

#include "data/Table.h"
#include "data/tables/TableRow.h"

/// A loader is a list of columns: the key in the file, the member it fills, and what happens on the way.
namespace tables {

struct Conversion {
    unsigned flags = 0;
    int width = 0;  ///< Of a text, terminator included; 0 for any length.

    constexpr Conversion operator|(Conversion other) const { return {flags | other.flags, width + other.width}; }
    constexpr bool includes(Conversion other) const { return (flags & other.flags) != 0; }
};

inline constexpr Conversion kMinusOne{1 << 0};     ///< An id counted from 1 becomes a row; in a list, every entry.
inline constexpr Conversion kOptional{1 << 1};     ///< Without the key the member keeps its value.
inline constexpr Conversion kIfInteger{1 << 2};    ///< The member keeps its value unless the key is a whole number.
inline constexpr Conversion kThousandths{1 << 3};  ///< Into a float.
inline constexpr Conversion kSigned16{1 << 4};     ///< List entries keep their low 16 bits, signed
inline constexpr Conversion kUnsigned16{1 << 5};   ///< or unsigned.
inline constexpr Conversion kIdList{1 << 6};       ///< A list read by `ChessData::GetSeidData`.
constexpr Conversion width(int bytes) {
    return {0, bytes};
}

inline constexpr Conversion kShortName = width(12);
inline constexpr Conversion kName = width(20);
inline constexpr Conversion kLongName = width(40);
inline constexpr Conversion kParagraph = width(2000);

using Cell = std::variant<int*, uint16_t*, int16_t*, float*, bool*, std::string*, NumberList*, Table<std::string>*>;

void readCell(const TableRow& row, const char* key, Cell cell, Conversion conversion = {});

template <class R>
struct Column {
    const char* key;
    std::variant<int R::*, uint16_t R::*, int16_t R::*, float R::*, bool R::*, std::string R::*, NumberList R::*,
                 Table<std::string> R::*>
        member;
    Conversion conversion{};
};

template <class R>
using Columns = std::initializer_list<Column<R>>;

template <class R>
void fill(R& record, const TableRow& row, Columns<R> columns) {
    for (const Column<R>& column : columns) {
        const Cell cell = std::visit([&](auto member) { return Cell(&(record.*member)); }, column.member);
        readCell(row, column.key, cell, column.conversion);
    }
}

template <class R>
R makeRecord(const TableRow& row, Columns<R> columns) {
    R record;
    fill(record, row, columns);
    return record;
}

/// For a record that its columns fill completely.
struct NothingMore {
    void operator()(auto&, const TableRow&) const {}
};

/// Replaces the table by the file's rows. `finish` reads what no column can. False, and no change, without the file.
template <class R, class Finish = NothingMore>
bool load(Table<R>& table, const std::string& path, Columns<R> columns, Finish finish = {}) {
    const TableFile file(path);
    if (!file) return false;
    table.clear();
    for (const TableRow& row : file) finish(table.push_back(makeRecord(row, columns)), row);
    return true;
}

/// The same for rows kept under one of their members. A later row replaces an earlier one with its key.
template <class R, class Finish = NothingMore>
void load(KeyedTable<R>& table, int R::*key, const std::string& path, Columns<R> columns, Finish finish = {}) {
    const TableFile file(path);
    if (!file) return;
    table.clear();
    for (const TableRow& row : file) {
        R record = makeRecord(row, columns);
        finish(record, row);
        const int id = record.*key;
        table[id] = std::move(record);
    }
}

/// The same under two keys.
template <class R, class Finish = NothingMore>
void load(KeyedTable<KeyedTable<R>>& table, int R::*outerKey, int R::*innerKey, const std::string& path,
          Columns<R> columns, Finish finish = {}) {
    Table<R> records;
    if (!load(records, path, columns, finish)) return;
    table.clear();
    for (const R& record : records) table[record.*outerKey][record.*innerKey] = record;
}

/// A table of one value a row.
template <class Value>
void loadColumn(Table<Value>& table, const std::string& path, const char* key) {
    const TableFile file(path);
    if (!file) return;
    table.clear();
    for (const TableRow& row : file) readCell(row, key, &table.push_back());
}

/// Pairs two number lists of a row: goods to counts. A missing count is 0.
std::map<int, int> readGoodsCounts(const TableRow& row, const char* goodsKey, const char* countsKey);

}  // namespace tables
