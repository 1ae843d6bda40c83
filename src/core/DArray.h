#pragma once

#include <algorithm>
#include <vector>

/// An array of a set length. Negative lengths and counts are taken as 0.
template <class T>
class DArray {
public:
    DArray() = default;
    explicit DArray(int length) { resize(length); }

    int size() const { return static_cast<int>(values.size()); }
    T& operator[](int index) { return values[index]; }
    const T& operator[](int index) const { return values[index]; }

    /// Null until the array has been given a length.
    T* getAddress() { return values.data(); }
    const T* getAddress() const { return values.data(); }

    /// The old contents are not kept.
    void resize(int length) {
        std::vector<T> fresh;
        fresh.reserve(std::max(length, 1));
        fresh.resize(std::max(length, 0));
        values = std::move(fresh);
    }

    /// Appends a zero element and keeps the rest.
    void AddOneSize() { values.emplace_back(); }

    void memset(const T& value) { std::ranges::fill(values, value); }

    void copyFrom(const T* source, int count) { std::copy_n(source, limited(count), begin()); }
    void copyTo(T* destination, int count) const { std::copy_n(begin(), limited(count), destination); }

    void copyTo(T* destination, int destinationLength, int offset) const {
        if (destinationLength <= offset) return;
        offset = std::max(offset, 0);
        copyTo(destination + offset, destinationLength - offset);
    }

    /// Looks at the first `count` elements.
    bool contains(const T& value, int count) const {
        const auto last = begin() + limited(count);
        return std::find(begin(), last, value) != last;
    }

    bool contains(const T& value) const { return contains(value, size()); }

    auto begin() { return values.begin(); }
    auto end() { return values.end(); }
    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }

private:
    int limited(int count) const { return std::clamp(count, 0, size()); }

    std::vector<T> values;
};
