/*
 * Runs printf formatting for formats that may not match their arguments, and returns the format
 * itself when they do not fit. The text is walked once: a '%' that begins a valid conversion takes
 * the next argument, is checked against that argument's stored type and is formatted on its own
 * through fmt, while other characters are copied as they are. One mismatch discards all the output
 * built so far.
 */
#include "core/CheckedFormat.h"

#include <algorithm>
#include <optional>

#include <fmt/printf.h>

#include "platform/engine/system/Log.h"

namespace {

constexpr std::size_t kMaxFieldDigits = 3;

struct Conversion {
    std::string prefix;  ///< '%', flags, width and precision
    bool wide = false;
    char type = 0;
    std::size_t length = 0;
};

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != set.npos;
}

/// Reads the conversion whose '%' starts the text. The blank is no flag here: "20% damage" is prose.
std::optional<Conversion> readConversion(std::string_view text) {
    std::size_t at = 1;
    const auto skip = [&](std::string_view set) {
        const std::size_t start = at;
        // At the end of the text the search gives npos; the cap keeps `at` a valid position for
        // the substr calls below.
        at = std::min(text.find_first_not_of(set, at), text.size());
        return at - start;
    };
    skip("-+#0");
    // Width and precision each stop at three digits, which bounds the padding a format can ask
    // for: "%1000d" stays plain text.
    if (skip("0123456789") > kMaxFieldDigits) return std::nullopt;
    if (text.substr(at).starts_with('.')) {
        ++at;
        const std::size_t digits = skip("0123456789");
        if (digits == 0 || digits > kMaxFieldDigits) return std::nullopt;
    }
    Conversion conversion{std::string(text.substr(0, at))};
    // The prefix was cut before the length modifiers, since fmt takes the size from the argument's
    // type: "%5lld" is rebuilt as "%5d".
    skip("h");
    conversion.wide = skip("lzj") > 0;
    if (at == text.size() || !isOneOf(text[at], "diuxXocfFeEgGs")) return std::nullopt;
    conversion.type = text[at];
    conversion.length = at + 1;
    return conversion;
}

std::optional<std::string> convert(const Conversion& conversion, const FormatArgument& argument) {
    const std::string format = conversion.prefix + conversion.type;
    if (const auto* text = std::get_if<std::string_view>(&argument.value)) {
        if (conversion.type != 's') return std::nullopt;
        return fmt::sprintf(format, std::string(*text));
    }
    const bool wantsReal = isOneOf(conversion.type, "fFeEgG");
    if (const auto* real = std::get_if<double>(&argument.value)) {
        if (!wantsReal) return std::nullopt;
        return fmt::sprintf(format, *real);
    }
    const std::int64_t number = std::get<std::int64_t>(argument.value);
    if (conversion.type == 's') return std::nullopt;
    if (wantsReal) return fmt::sprintf(format, static_cast<double>(number));
    // Unless l, z or j asks for the wide form, conversions other than d and i are cut to 32 bits,
    // so -1 under "%x" gives ffffffff and not sixteen digits.
    if (conversion.wide || isOneOf(conversion.type, "di")) return fmt::sprintf(format, number);
    return fmt::sprintf(format, static_cast<std::int32_t>(number));
}

std::optional<std::string> tryFormat(std::string_view rest, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    const FormatArgument* next = arguments.begin();
    while (!rest.empty()) {
        const auto conversion = rest.front() == '%' ? readConversion(rest) : std::nullopt;
        if (!conversion) {
            result += rest.front();
            // The first '%' of "%%" was just added and both are skipped: "100%%" becomes "100%".
            rest.remove_prefix(rest.starts_with("%%") ? 2 : 1);
            continue;
        }
        const auto piece = next != arguments.end() ? convert(*conversion, *next++) : std::nullopt;
        if (!piece) return std::nullopt;
        result += *piece;
        rest.remove_prefix(conversion->length);
    }
    return result;
}

}  // namespace

std::string checkedFormatList(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    try {
        if (auto result = tryFormat(format, arguments)) return *result;
    } catch (const fmt::format_error&) {
        // Flags that the conversion does not take.
    }
    engine::log::warn("format does not fit its arguments: {}", format);
    return std::string(format);
}
