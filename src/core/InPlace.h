#pragma once

#include <cstddef>

/// Whether row i of a table that an enum indexes names the enum's value i, and the table has a row for each value:
/// a row written out of its place, or a value added without its row, stops the build where a count of rows would not.
template <class Row, std::size_t N, class Key>
constexpr bool rowsInPlace(const Row (&rows)[N], Key Row::*key, int count) {
    if (static_cast<int>(N) != count) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<int>(rows[i].*key) != static_cast<int>(i)) return false;
    return true;
}
