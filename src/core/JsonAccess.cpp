/*
 * Reads and writes JSON for two libraries, jsoncpp and nlohmann, with the same forgiving results.
 * The operations come as pairs of overloads, one for each library. Lookups return a reference
 * either into the caller's document or to a static null or empty value, so they can be chained
 * without a check between them; a reference into the document lasts only as long as that part of
 * it. The converters at the end of such a chain test the type first and give the fallback when it
 * does not fit.
 */
#include "core/JsonAccess.h"

#include <charconv>
#include <memory>

#include <json/json.h>
#include <nlohmann/json.hpp>

#include "core/Arithmetic.h"

namespace js {
namespace {

// Copying and printing a document recurse, so nesting is bounded as it is read.
constexpr int kMaxDepth = 256;

// Text after the digits is ignored, so "12abc" gives 12 and "1.9" gives 1. Blanks and plus signs
// are stripped because from_chars accepts neither. Reading 64 bits first lets "3000000000"
// saturate to 2147483647; text beyond 64 bits gives the fallback.
int parseInt(std::string_view text, int fallback) {
    while (text.starts_with(' ') || text.starts_with('+')) text.remove_prefix(1);
    std::int64_t number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc{} ? saturatingCast<int>(number) : fallback;
}

const nlohmann::json& nullJson() {
    static const nlohmann::json null;
    return null;
}

const Json::Value* find(const Json::Value& object, std::string_view key) {
    // A default-constructed view holds a null pointer; this gives the lookup a real address.
    if (key.empty()) key = "";
    // jsoncpp raises an error when asked to find a key in an array or a scalar, so the type is
    // tested first.
    return object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
}

/// One reader for each thread: making one costs as much as reading a short table.
Json::CharReader& reader() {
    thread_local const std::unique_ptr<Json::CharReader> reader = [] {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        // Past this limit the reader throws instead of returning false, which is why parse has a
        // catch.
        builder["stackLimit"] = kMaxDepth;
        return std::unique_ptr<Json::CharReader>(builder.newCharReader());
    }();
    return *reader;
}

}  // namespace

bool parse(std::string_view text, Json::Value& out) {
    try {
        if (!text.empty() && reader().parse(text.data(), text.data() + text.size(), &out, nullptr)) return true;
    } catch (const Json::Exception&) {
        // Nested too deeply.
    }
    // A failed read can leave part of the document in `out`; this clears it.
    out = Json::Value();
    return false;
}

// The callback cannot stop the parser, but once the flag is set it drops whatever follows, so no
// deeper tree is built.
bool parse(std::string_view text, nlohmann::json& out) {
    bool tooDeep = false;
    const auto watchDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        tooDeep = tooDeep || depth > kMaxDepth;
        return !tooDeep;
    };
    out = nlohmann::json::parse(text, watchDepth, false);
    // The flag is needed besides is_discarded(): a top-level value that the callback dropped comes
    // back as plain null, and only malformed text comes back as discarded.
    if (!tooDeep && !out.is_discarded()) return true;
    out = nullptr;
    return false;
}

std::string dump(const Json::Value& value) {
    Json::FastWriter writer;
    writer.omitEndingLineFeed();
    return writer.write(value);
}

std::string dump(const nlohmann::json& value) {
    // The default error handler throws on invalid UTF-8; this one writes the replacement
    // character.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool has(const Json::Value& object, std::string_view key) {
    return find(object, key) != nullptr;
}
bool has(const nlohmann::json& object, std::string_view key) {
    return object.contains(key);
}

const Json::Value& member(const Json::Value& object, std::string_view key) {
    const Json::Value* found = find(object, key);
    return found ? *found : Json::Value::nullSingleton();
}

const nlohmann::json& member(const nlohmann::json& object, std::string_view key) {
    // On anything but an object, find returns end(), so no type test is needed.
    const auto found = object.find(key);
    return found != object.end() ? *found : nullJson();
}

const Json::Value& getArray(const Json::Value& object, std::string_view key) {
    // Static, so that the returned reference outlives the call and a range-for can run over it.
    static const Json::Value empty(Json::arrayValue);
    const Json::Value& value = member(object, key);
    return value.isArray() ? value : empty;
}

const nlohmann::json& getArray(const nlohmann::json& object, std::string_view key) {
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& value = member(object, key);
    return value.is_array() ? value : empty;
}

int size(const Json::Value& array) {
    // The type test matters: jsoncpp also gives a size for objects, the number of their members.
    return array.isArray() ? static_cast<int>(array.size()) : 0;
}
int size(const nlohmann::json& array) {
    return array.is_array() ? static_cast<int>(array.size()) : 0;
}

const Json::Value& at(const Json::Value& array, int index) {
    // Since size() is 0 for anything but an array, the range test is the type test too.
    return index >= 0 && index < size(array) ? array[index] : Json::Value::nullSingleton();
}

const nlohmann::json& at(const nlohmann::json& array, int index) {
    // The const operator[] of nlohmann does not check its index, so the test must come first.
    return index >= 0 && index < size(array) ? array[static_cast<std::size_t>(index)] : nullJson();
}

std::int64_t asInt64(const Json::Value& value, std::int64_t fallback) {
    // asInt64 throws when the number does not fit, so larger ones go through double and saturate:
    // 18446744073709551615 gives 9223372036854775807.
    if (value.isBool() || value.isInt64()) return value.asInt64();
    return value.isNumeric() ? saturatingCast<std::int64_t>(value.asDouble()) : fallback;
}

std::int64_t asInt64(const nlohmann::json& value, std::int64_t fallback) {
    if (value.is_boolean()) return value.get<bool>();
    // This must precede the next test, as is_number_integer() is true for unsigned numbers too,
    // and 9223372036854775808 would then wrap to a negative number.
    if (value.is_number_unsigned()) return saturatingCast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return value.is_number() ? saturatingCast<std::int64_t>(value.get<double>()) : fallback;
}

int asInt(const Json::Value& value, int fallback) {
    return saturatingCast<int>(asInt64(value, fallback));
}
int asInt(const nlohmann::json& value, int fallback) {
    return saturatingCast<int>(asInt64(value, fallback));
}

double asDouble(const Json::Value& value, double fallback) {
    // Without the type test a null would convert to 0 and lose the fallback, and a string would
    // throw.
    return value.isBool() || value.isNumeric() ? value.asDouble() : fallback;
}

double asDouble(const nlohmann::json& value, double fallback) {
    if (value.is_boolean()) return value.get<bool>();
    return value.is_number() ? value.get<double>() : fallback;
}

bool asBool(const Json::Value& value, bool fallback) {
    // The fallback travels as 1.0 or 0.0 and comes back unchanged. A number is true unless it is
    // 0, so 0.5 is true; text such as "true" gives the fallback.
    return asDouble(value, fallback) != 0;
}
bool asBool(const nlohmann::json& value, bool fallback) {
    return asDouble(value, fallback) != 0;
}

std::string asString(const Json::Value& value, std::string_view fallback) {
    return value.isString() ? value.asString() : std::string(fallback);
}

std::string asString(const nlohmann::json& value, std::string_view fallback) {
    return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

int asLooseInt(const Json::Value& value, int fallback) {
    return value.isString() ? parseInt(value.asString(), fallback) : asInt(value, fallback);
}

int asLooseInt(const nlohmann::json& value, int fallback) {
    return value.is_string() ? parseInt(asString(value), fallback) : asInt(value, fallback);
}

std::string asLooseString(const Json::Value& value, std::string_view fallback) {
    return value.isBool() || value.isNumeric() ? value.asString() : asString(value, fallback);
}

std::string asLooseString(const nlohmann::json& value, std::string_view fallback) {
    // Strings take the other branch because dump() would put quotes around them.
    return value.is_boolean() || value.is_number() ? value.dump() : asString(value, fallback);
}

}  // namespace js
