#pragma once

#include <algorithm>
#include <vector>

/// A list that never grows beyond its capacity, so adding never moves its elements.
template <class T>
class BoundedList {
public:
    int size() const { return static_cast<int>(items_.size()); }
    int capacity() const { return capacity_; }
    bool empty() const { return items_.empty(); }
    bool full() const { return size() >= capacity_; }

    /// Empties the list.
    void setCapacity(int capacity) {
        capacity_ = std::max(capacity, 0);
        items_.clear();
        items_.reserve(capacity_);
    }

    /// False, with nothing added, when the list is full.
    bool add(T item) {
        if (full()) return false;
        items_.push_back(item);
        return true;
    }

    /// The later elements move forward. False for an index outside the list.
    bool removeAt(int index) {
        if (!has(index)) return false;
        items_.erase(items_.begin() + index);
        return true;
    }
    bool remove(T item) { return removeAt(indexOf(item)); }
    void clear() { items_.clear(); }

    /// -1 when absent.
    int indexOf(T item) const {
        const auto found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    bool contains(T item) const { return indexOf(item) >= 0; }
    bool has(int index) const { return index >= 0 && index < size(); }

    /// For an index that comes from a script or a file.
    T get(int index, T fallback = T{}) const { return has(index) ? items_[index] : fallback; }
    T& operator[](int index) { return items_[index]; }
    const T& operator[](int index) const { return items_[index]; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& items() const { return items_; }

private:
    std::vector<T> items_;
    int capacity_ = 0;
};
