/*
 * Reads typed values out of an element's text attributes and merges layers of attributes. The
 * getters share one rule: an absent attribute gives the fallback, and a malformed one ends in
 * fail, which throws with the element's place. An attribute that is present but empty is not
 * absent, so number rejects it.
 */
#include "platform/widgets/markup/Element.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "platform/widgets/parts/Caption.h"

namespace widgets {
namespace {

// With a `whole` of 200, "50%" gives 100. The entire text has to be a number, so "12px" fails.
float toNumber(const Element& element, std::string_view text, float whole) {
    const bool percent = text.ends_with('%');
    float value = 0;
    const char* end = text.data() + text.size() - percent;
    const auto result = std::from_chars(text.data(), end, value);
    // The position alone is not enough: for an empty text and for a number out of range it can
    // equal the end as well, and only the error code tells.
    if (result.ptr != end || result.ec != std::errc()) element.fail(fmt::format("\"{}\" is no number", text));
    return percent ? value * whole / 100 : value;
}

}  // namespace

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // Running up to and including the size yields the empty piece after a last separator: "a|"
    // gives "a" and "". With a blank as separator that piece is dropped, so an empty text gives no
    // pieces.
    for (size_t begin = 0; begin <= text.size();) {
        const size_t end = std::min(text.find(separator, begin), text.size());
        if (end > begin || separator != ' ') pieces.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return pieces;
}

std::string Element::text(std::string_view name, std::string_view fallback) const {
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::string(fallback) : found->second;
}

bool Element::flag(std::string_view name, bool fallback) const {
    return choice(name, {"false", "true"}, fallback) == 1;
}

float Element::number(std::string_view name, float fallback, float whole) const {
    return has(name) ? toNumber(*this, text(name), whole) : fallback;
}

std::vector<float> Element::numbers(std::string_view name) const {
    std::vector<float> values;
    // The whole is 0 here, so a percentage in such a list counts as 0.
    for (const auto& word : split(text(name), ' ')) values.push_back(toNumber(*this, word, 0));
    return values;
}

engine::Color4B Element::color(std::string_view name, engine::Color4B fallback) const {
    if (!has(name)) return fallback;
    // Gives the default colour, not the caller's fallback.
    if (text(name) == "none") return {};
    const auto parsed = parseColor(text(name));
    if (!parsed) fail(fmt::format("\"{}\" is no colour", text(name)));
    return *parsed;
}

int Element::choice(std::string_view name, std::initializer_list<std::string_view> options, int fallback) const {
    // The fallback is returned unchecked and need not be a position among the options.
    if (!has(name)) return fallback;
    const auto found = std::ranges::find(options, text(name));
    if (found == options.end()) fail(fmt::format("{} must be one of: {}", name, fmt::join(options, ", ")));
    return static_cast<int>(found - options.begin());
}

void Element::overlay(const Attributes& later) {
    Attributes layer = later;
    if (const auto fill = layer.extract("fill")) {
        const std::string margin = fill.mapped() == "true" ? "0" : fill.mapped();
        // emplace leaves existing entries alone, so a side named in the same layer beats the fill:
        // fill="8" with x="20" gives x 20 and 8 for the other three.
        for (const char* edge : {"x", "y", "right", "bottom"}) layer.emplace(edge, margin);
    }
    if (const auto size = layer.extract("size")) {
        const auto sides = split(size.mapped() == "screen" ? "100% 100%" : size.mapped(), ' ');
        if (sides.empty() || sides.size() > 2) fail("size must be \"W H\"");
        // With a single number, front and back are the same piece, so "40" makes a square.
        layer.emplace("w", sides.front());
        layer.emplace("h", sides.back());
    }
    // Two pinned sides determine the width, so an older one has to go. A width in the same layer
    // survives, because the layer is only written afterwards.
    if (layer.contains("x") && layer.contains("right")) attributes.erase("w");
    if (layer.contains("y") && layer.contains("bottom")) attributes.erase("h");
    for (auto& [name, value] : layer) attributes[name] = std::move(value);
}

}  // namespace widgets
