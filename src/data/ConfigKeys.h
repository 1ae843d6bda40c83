#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/JsonAccess.h"

/// The configuration files are stricter than the tables: a key counts only with exactly the type of its member.
namespace config {

inline bool isInteger(const Json::Value& value) {
    return value.type() == Json::intValue || value.type() == Json::uintValue;
}

inline void apply(const Json::Value& object, std::string_view key, int& member) {
    if (const Json::Value& value = js::member(object, key); isInteger(value)) member = js::asInt(value);
}

inline void apply(const Json::Value& object, std::string_view key, bool& member) {
    if (const Json::Value& value = js::member(object, key); value.isBool()) member = value.asBool();
}

inline void apply(const Json::Value& object, std::string_view key, std::string& member) {
    if (const Json::Value& value = js::member(object, key); value.isString()) member = value.asString();
}

inline void apply(const Json::Value& object, std::string_view key, std::optional<std::string>& member) {
    if (const Json::Value& value = js::member(object, key); value.isString()) member = value.asString();
}

/// A key and the member of `Record` that it fills.
template <class Record, class Value>
struct Key {
    std::string_view name;
    Value Record::*member;
};

template <class Record, class Value, std::size_t Count>
void apply(const Json::Value& object, const Key<Record, Value> (&keys)[Count], Record& record) {
    for (const auto& key : keys) apply(object, key.name, record.*key.member);
}

/// Null when there is no text or it is malformed.
inline Json::Value parse(const std::optional<std::string>& text) {
    Json::Value document;
    if (text) js::parse(*text, document);
    return document;
}

}  // namespace config
