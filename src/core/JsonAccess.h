#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Json {
class Value;
}

/// Tolerant reading of outside JSON, alike for both libraries: nothing here throws, and a missing
/// member or a value of the wrong type gives the fallback.
///
/// Numbers and booleans convert to each other; numbers beyond the target's range saturate. Only the
/// "loose" forms cross between numbers and text.
namespace js {

/// False for malformed text, and `out` is then null.
bool parse(std::string_view text, Json::Value& out);
bool parse(std::string_view text, nlohmann::json& out);

/// One line with no line end. Broken UTF-8 never makes it fail.
std::string dump(const Json::Value& value);
std::string dump(const nlohmann::json& value);

/// Whether an object has the key, even with a null value.
bool has(const Json::Value& object, std::string_view key);
bool has(const nlohmann::json& object, std::string_view key);

/// The member, or a null value. Chains safely.
const Json::Value& member(const Json::Value& object, std::string_view key);
const nlohmann::json& member(const nlohmann::json& object, std::string_view key);

/// The member when it is an array, else an empty array: made for range-for.
const Json::Value& getArray(const Json::Value& object, std::string_view key);
const nlohmann::json& getArray(const nlohmann::json& object, std::string_view key);

/// The length of an array; 0 for anything else.
int size(const Json::Value& array);
int size(const nlohmann::json& array);

/// The element, or a null value.
const Json::Value& at(const Json::Value& array, int index);
const nlohmann::json& at(const nlohmann::json& array, int index);

std::int64_t asInt64(const Json::Value& value, std::int64_t fallback = 0);
std::int64_t asInt64(const nlohmann::json& value, std::int64_t fallback = 0);
int asInt(const Json::Value& value, int fallback = 0);
int asInt(const nlohmann::json& value, int fallback = 0);
double asDouble(const Json::Value& value, double fallback = 0);
double asDouble(const nlohmann::json& value, double fallback = 0);
bool asBool(const Json::Value& value, bool fallback = false);
bool asBool(const nlohmann::json& value, bool fallback = false);
std::string asString(const Json::Value& value, std::string_view fallback = {});
std::string asString(const nlohmann::json& value, std::string_view fallback = {});

/// Also takes a number written as text ("12").
int asLooseInt(const Json::Value& value, int fallback = 0);
int asLooseInt(const nlohmann::json& value, int fallback = 0);

/// Also gives a number or a boolean as text.
std::string asLooseString(const Json::Value& value, std::string_view fallback = {});
std::string asLooseString(const nlohmann::json& value, std::string_view fallback = {});

template <class J>
int getInt(const J& object, std::string_view key, int fallback = 0) {
    return asInt(member(object, key), fallback);
}
template <class J>
std::int64_t getInt64(const J& object, std::string_view key, std::int64_t fallback = 0) {
    return asInt64(member(object, key), fallback);
}
template <class J>
double getDouble(const J& object, std::string_view key, double fallback = 0) {
    return asDouble(member(object, key), fallback);
}
template <class J>
float getFloat(const J& object, std::string_view key, float fallback = 0) {
    return static_cast<float>(asDouble(member(object, key), fallback));
}
template <class J>
bool getBool(const J& object, std::string_view key, bool fallback = false) {
    return asBool(member(object, key), fallback);
}
template <class J>
std::string getString(const J& object, std::string_view key, std::string_view fallback = {}) {
    return asString(member(object, key), fallback);
}
template <class J>
int getLooseInt(const J& object, std::string_view key, int fallback = 0) {
    return asLooseInt(member(object, key), fallback);
}
template <class J>
std::string getLooseString(const J& object, std::string_view key, std::string_view fallback = {}) {
    return asLooseString(member(object, key), fallback);
}

}  // namespace js
