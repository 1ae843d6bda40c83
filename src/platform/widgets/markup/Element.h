#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Color.h"

namespace widgets {

/// A mistake in a layout or a package. `place` is "file:line".
struct MarkupError : std::runtime_error {
    MarkupError(const std::string& place, const std::string& reason) : std::runtime_error(place + ": " + reason) {}
};

using Attributes = std::map<std::string, std::string, std::less<>>;

/// An element of a file after its styles, templates and repeats have been worked in.
/// The typed getters throw `MarkupError` for a value of the wrong form.
struct Element {
    std::string tag;
    std::string place;
    Attributes attributes;
    std::vector<Element> children;

    bool has(std::string_view name) const { return attributes.contains(name); }
    std::string text(std::string_view name, std::string_view fallback = {}) const;
    bool flag(std::string_view name, bool fallback = false) const;
    /// "50%" is half of `whole`.
    float number(std::string_view name, float fallback = 0, float whole = 0) const;
    std::vector<float> numbers(std::string_view name) const;
    engine::Color4B color(std::string_view name, engine::Color4B fallback = {}) const;
    /// The position of the value among the options.
    int choice(std::string_view name, std::initializer_list<std::string_view> options, int fallback = 0) const;

    /// Lays attributes over the present ones. `size` and `fill` are spelled out, so that the later word on a side
    /// holds.
    void overlay(const Attributes& later);
    [[noreturn]] void fail(const std::string& reason) const { throw MarkupError(place, reason); }
};

/// Without the empty pieces when the separator is a blank.
std::vector<std::string> split(std::string_view text, char separator);

}  // namespace widgets
