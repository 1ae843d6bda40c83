#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// The rules of the game are those of a 64-bit ARM phone, where no division or conversion traps.

/// Integer division in which x / 0 is 0 and the lowest value / -1 wraps.
template <std::integral A, std::integral B>
constexpr auto divideOrZero(A dividend, B divisor) {
    using T = decltype(dividend / divisor);
    const T a = static_cast<T>(dividend);
    const T b = static_cast<T>(divisor);
    if (b == 0) return T{0};
    if constexpr (std::is_signed_v<T>) {
        if (b == -1) return static_cast<T>(0 - static_cast<std::make_unsigned_t<T>>(a));
    }
    return static_cast<T>(a / b);
}

/// The remainder that goes with divideOrZero: x % 0 is x.
template <std::integral A, std::integral B>
constexpr auto remainderOrSelf(A dividend, B divisor) {
    using T = decltype(dividend % divisor);
    const T a = static_cast<T>(dividend);
    const T b = static_cast<T>(divisor);
    if (b == 0) return a;
    if constexpr (std::is_signed_v<T>) {
        if (b == -1) return T{0};
    }
    return static_cast<T>(a % b);
}

/// Truncates towards zero and stops at the ends of To's range; NaN is 0.
template <std::integral To, std::floating_point From>
constexpr To saturatingCast(From value) {
    using Limits = std::numeric_limits<To>;
    if (value != value) return 0;
    if (value <= static_cast<From>(Limits::min())) return Limits::min();
    if (value >= static_cast<From>(Limits::max())) return Limits::max();
    return static_cast<To>(value);
}

/// Narrows an integer, stopping at the ends of To's range instead of wrapping.
template <std::integral To, std::integral From>
constexpr To saturatingCast(From value) {
    using Limits = std::numeric_limits<To>;
    if (std::cmp_less(+value, +Limits::min())) return Limits::min();
    if (std::cmp_greater(+value, +Limits::max())) return Limits::max();
    return static_cast<To>(value);
}

/// The usual case: a floating result stored in a 32-bit integer.
template <std::floating_point From>
constexpr std::int32_t truncateToInt(From value) {
    return saturatingCast<std::int32_t>(value);
}
