#pragma once

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

/// The rows of a data file, in file order. Indexes come from files, scripts and saves, so no access trusts them.
template <class Row>
class Table {
public:
    using value_type = Row;

    Table() = default;
    Table(std::initializer_list<Row> rows) : rows_(rows) {}
    Table(std::vector<Row> rows) : rows_(std::move(rows)) {}

    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    bool inRange(int index) const { return index >= 0 && index < size(); }

    /// Null outside the table. This is also the way to a row that is to be changed.
    Row* find(int index) { return inRange(index) ? &rows_[index] : nullptr; }
    const Row* find(int index) const { return inRange(index) ? &rows_[index] : nullptr; }

    /// An empty default row (0 for numbers) outside the table.
    const Row& operator[](int index) const {
        static const Row kEmpty{};
        return inRange(index) ? rows_[index] : kEmpty;
    }

    /// Does nothing outside the table.
    void set(int index, Row row) {
        if (inRange(index)) rows_[index] = std::move(row);
    }

    template <class Value>
    bool contains(const Value& value) const {
        return std::find(rows_.begin(), rows_.end(), value) != rows_.end();
    }

    /// The first row that `matches`, or null.
    template <class Predicate>
    const Row* findIf(Predicate matches) const {
        const auto found = std::find_if(rows_.begin(), rows_.end(), matches);
        return found == rows_.end() ? nullptr : &*found;
    }

    // Growing a table moves its rows, so pointers to them are taken only once it is complete.
    Row& push_back(Row row = {}) { return rows_.emplace_back(std::move(row)); }
    void assign(int count, const Row& row = {}) { rows_.assign(std::max(count, 0), row); }
    void resize(int count) { rows_.resize(std::max(count, 0)); }
    void clear() { rows_.clear(); }

    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    const std::vector<Row>& rows() const { return rows_; }

    bool operator==(const Table& other) const { return rows_ == other.rows_; }

private:
    std::vector<Row> rows_;
};

/// The numbers of a table cell such as "3,17,0", by position; 0 outside the list.
using NumberList = Table<int>;

/// Rows under an id of the file. `row` and `rowOrEmpty` look an id up without adding it, as `[]` would.
template <class Row>
struct KeyedTable : std::map<int, Row> {
    using std::map<int, Row>::map;

    Row* row(int id) {
        const auto found = this->find(id);
        return found == this->end() ? nullptr : &found->second;
    }
    const Row* row(int id) const { return const_cast<KeyedTable*>(this)->row(id); }

    const Row& rowOrEmpty(int id) const {
        static const Row kEmpty{};
        const Row* found = row(id);
        return found ? *found : kEmpty;
    }
};
