#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

/// One argument of checkedFormat. It only refers to a text, so it must not outlive the call.
struct FormatArgument {
    template <class T>
    requires std::integral<T> || std::is_enum_v<T> FormatArgument(T number)
        : value(static_cast<std::int64_t>(number)) {}
    template <std::floating_point T>
    FormatArgument(T number) : value(static_cast<double>(number)) {}
    FormatArgument(const char* text) : value(std::string_view(text ? text : "")) {}
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}

    std::variant<std::int64_t, double, std::string_view> value;
};

std::string checkedFormatList(std::string_view format, std::initializer_list<FormatArgument> arguments);

/// printf for a format that comes from data, such as a localised text: checkedFormat(LL("key"), name, 3).
///
/// Spare arguments are ignored. A conversion with no argument, or one that does not suit its argument,
/// is logged and the format comes back as it stands. A '%' that starts no conversion is kept as text.
template <class... Args>
std::string checkedFormat(std::string_view format, const Args&... arguments) {
    return checkedFormatList(format, {FormatArgument(arguments)...});
}
