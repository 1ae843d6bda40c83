/*
 * Wraps a std::vector behind int positions, with -1 for "not found". Removal by value and popup
 * both go through removeElementAt, whose range check makes a missing value or an empty list a
 * harmless no-op. Iterators and element access are read-only, so values change only by being added
 * or removed.
 */
#pragma once

#include <algorithm>
#include <vector>

/// A list of values.
template <class T>
class DVector {
public:
    int size() const { return static_cast<int>(values.size()); }
    // Unlike removal, access has no range check: the index must lie between 0 and size() - 1.
    const T& elementAt(int index) const { return values[index]; }
    const T& operator[](int index) const { return values[index]; }

    void addElement(const T& value) { values.push_back(value); }

    /// A default value outside the list.
    T removeElementAt(int index) {
        if (index < 0 || index >= size()) return T{};
        T value = std::move(values[index]);
        values.erase(begin() + index);
        return value;
    }

    // Takes out only the first equal value; later ones move down by one position.
    void removeElement(const T& value) { removeElementAt(indexOf(value)); }
    void removeAllElements() { values.clear(); }

    /// Takes the last value off.
    T popup() { return removeElementAt(size() - 1); }

    int indexOf(const T& value, int from = 0) const {
        // The clamp keeps the start within the list: in {4, 7, 4}, a search for 4 from 1 gives 2,
        // and from 9 gives -1.
        const auto found = std::find(begin() + std::clamp(from, 0, size()), end(), value);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    bool contains(const T& value) const { return indexOf(value) != -1; }

    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }

private:
    std::vector<T> values;
};
