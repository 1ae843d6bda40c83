#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A value of an XML property list: a dictionary, an array or a scalar. Asking for what isn't there gives an empty one.
struct Plist {
    std::string text;  ///< A scalar as written; booleans are "1" and "0".
    std::vector<Plist> items;
    std::map<std::string, Plist, std::less<>> members;

    /// A missing or malformed file gives an empty value.
    static Plist load(const std::string& file);
    /// A missing file gives an empty value; one that is there and holds no property list, cut short, emptied or of
    /// other bytes, gives nothing.
    static std::optional<Plist> read(const std::string& file);
    static Plist parse(std::string_view xml);

    bool empty() const { return text.empty() && items.empty() && members.empty(); }
    bool has(std::string_view key) const { return members.contains(key); }
    const Plist& operator[](std::string_view key) const;

    int asInt(int fallback = 0) const;
    float asFloat(float fallback = 0) const;
    bool asBool() const { return text == "true" || asInt() != 0; }
};

}  // namespace engine
