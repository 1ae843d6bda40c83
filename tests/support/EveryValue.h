#pragma once

#include <array>
#include <cstddef>

namespace support {

/// Every value of an enum whose values count up from 0 to its last, `Count`, which is none of them and stands after
/// them all: a list of every case that a new value joins as it is declared, above `Count`, with no list to mend.
template <class Enum>
constexpr auto everyValue() {
    std::array<Enum, static_cast<std::size_t>(Enum::Count)> every{};
    for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<Enum>(i);
    return every;
}

}  // namespace support
