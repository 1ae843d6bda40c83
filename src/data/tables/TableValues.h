#pragma once

#include <fmt/format.h>
#include <json/value.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/JsonAccess.h"
#include "data/tables/TableFields.h"

/// What the game reads of each value of a declared table, held to its declaration: the same words for the bake, which
/// refuses an author's table, and for the hall, which refuses a module's version. It reads either JSON library's
/// values.
namespace tables {

/// A value of a field as it is written.
struct Written {
    enum class Form { Absent, Null, Boolean, Whole, Real, Text, List, Object };
    Form form = Form::Absent;
    long long whole = 0;  ///< of a whole number, which saturates
    double real = 0;      ///< of a whole number or a real
    std::string shown;    ///< as JSON
};

inline Written written(const Json::Value* value) {
    Written out;
    if (!value) return out;
    out.shown = js::dump(*value);
    if (value->isNull()) {
        out.form = Written::Form::Null;
    } else if (value->isBool()) {
        out.form = Written::Form::Boolean;
    } else if (value->isInt() || value->isInt64() || value->isUInt() || value->isUInt64()) {
        out.form = Written::Form::Whole;
        out.whole = js::asInt64(*value);
        out.real = value->asDouble();
    } else if (value->isDouble()) {
        out.form = Written::Form::Real;
        out.real = value->asDouble();
    } else if (value->isString()) {
        out.form = Written::Form::Text;
    } else {
        out.form = value->isArray() ? Written::Form::List : Written::Form::Object;
    }
    return out;
}

inline Written written(const nlohmann::json* value) {
    Written out;
    if (!value) return out;
    out.shown = js::dump(*value);
    if (value->is_null()) {
        out.form = Written::Form::Null;
    } else if (value->is_boolean()) {
        out.form = Written::Form::Boolean;
    } else if (value->is_number_integer()) {
        out.form = Written::Form::Whole;
        out.whole = js::asInt64(*value);
        out.real = value->get<double>();
    } else if (value->is_number()) {
        out.form = Written::Form::Real;
        out.real = value->get<double>();
    } else if (value->is_string()) {
        out.form = Written::Form::Text;
    } else {
        out.form = value->is_array() ? Written::Form::List : Written::Form::Object;
    }
    return out;
}

inline const Json::Value* memberOf(const Json::Value& row, std::string_view name) {
    return row.isObject() ? row.find(name.data(), name.data() + name.size()) : nullptr;
}

inline const nlohmann::json* memberOf(const nlohmann::json& row, std::string_view name) {
    if (!row.is_object()) return nullptr;
    const auto found = row.find(name);
    return found == row.end() ? nullptr : &*found;
}

inline bool isRow(const Json::Value& value) {
    return value.isObject();
}
inline bool isRow(const nlohmann::json& value) {
    return value.is_object();
}

inline std::vector<std::string> memberNames(const Json::Value& row) {
    return row.getMemberNames();
}
inline std::vector<std::string> memberNames(const nlohmann::json& row) {
    std::vector<std::string> names;
    for (const auto& [name, value] : row.items()) names.push_back(name);
    return names;
}

/// Why the game would not read the value of the declared field as it is written, in words that name the value and
/// what the game would read; empty when it would. Numbers beyond what a field keeps would wrap or saturate.
inline std::string valueFault(const TableFields& table, const Field& field, const Written& value) {
    using Form = Written::Form;
    if (value.form == Form::Absent || value.form == Form::Null)
        return field.needed ? fmt::format(
                                  "{}, and the game finds the row by \"{}\": without it the row reads as "
                                  "another's",
                                  value.form == Form::Absent ? "it is missing" : "it is null", field.name)
                            : std::string();
    switch (field.kind) {
        case Kind::Number: {
            if (value.form == Form::Text)
                return fmt::format(
                    "{} is text, where the game reads a whole number, and it would read 0: write a "
                    "number without quotes",
                    value.shown);
            if (value.form != Form::Whole && value.form != Form::Real)
                return fmt::format("{} is not a number, where the game reads a whole number, and it would read {}",
                                   value.shown, value.form == Form::Boolean ? "0 or 1" : "0");
            const auto [least, most] = storedRange(table.table, field.name);
            if (value.form == Form::Whole
                    ? value.whole < least || value.whole > most
                    : !(value.real >= static_cast<double>(least) && value.real <= static_cast<double>(most)))
                return fmt::format("{} is beyond what the game keeps in {}.{}, which holds {} to {}", value.shown,
                                   table.table, field.name, least, most);
            if (value.form == Form::Whole) return {};
            if (value.real != std::floor(value.real))
                return fmt::format("the game reads a whole number here, and would cut {} to {}", value.shown,
                                   static_cast<long long>(value.real));
            // Some of the game's readers take only a number written whole, and keep their own value for another.
            return fmt::format("the game reads a whole number here: write {} without a point",
                               static_cast<long long>(value.real));
        }
        case Kind::Text:
            if (value.form == Form::Text) return {};
            return fmt::format("{} is not text, where the game reads text, and it would read nothing{}", value.shown,
                               value.form == Form::Whole ? fmt::format(": write \"{}\"", value.shown) : std::string());
        case Kind::List:
            if (value.form == Form::List) return {};
            return fmt::format("{} is not a list, where the game reads a list, and it would read no entries",
                               value.shown);
    }
    return {};
}

/// A row of a table kept by its key that a later row of the same key replaces.
struct RepeatedKey {
    std::size_t earlier = 0, later = 0;  ///< counted from 0
    std::string key;                     ///< as "tower_id 1, war_id 2"
};

template <class J>
std::optional<RepeatedKey> repeatedKey(const TableFields& table, const J& rows) {
    if (table.key.empty()) return std::nullopt;
    const auto keyOf = [&](const J& row) {
        std::string key;
        forEachWord(table.key, [&](std::string_view field) {
            key += fmt::format("{}{} {}", key.empty() ? "" : ", ", field, written(memberOf(row, field)).shown);
        });
        return key;
    };
    std::map<std::string, std::size_t> first;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::string key = keyOf(rows[static_cast<unsigned>(row)]);
        if (const auto [at, isNew] = first.try_emplace(key, row); !isNew)
            return RepeatedKey{at->second, row, std::move(key)};
    }
    return std::nullopt;
}

/// The first declared field of a row whose value the game would not read as written, with the words of
/// `valueFault`.
struct FieldFault {
    std::string field;
    std::string why;
};

template <class J>
std::string entriesFault(const TableFields& nested, const J& entries);

/// Of row `index` (from 0).
template <class J>
std::optional<FieldFault> rowFault(const TableFields& table, const J& row, std::size_t index) {
    std::optional<FieldFault> fault;
    forEachField(table, [&](const Field& field) {
        if (fault) return;
        const Written value = written(memberOf(row, field.name));
        std::string why = valueFault(table, field, value);
        // Another row's id would hand that row's values to whoever asks for this one.
        if (const long long id = field.firstId + static_cast<long long>(index);
            why.empty() && field.firstId >= 0 && value.whole != id)
            why = fmt::format(
                "is {}, where row {} needs \"{}\": {}; the game finds the rows of {} by their place, so "
                "its ids follow one another from {}",
                value.shown, index + 1, field.name, id, table.table, field.firstId);
        if (const TableFields* nested = nestedFieldsOf(table, field.name);
            why.empty() && nested && value.form == Written::Form::List)
            why = entriesFault(*nested, *memberOf(row, field.name));
        if (!why.empty()) fault = FieldFault{std::string(field.name), std::move(why)};
    });
    return fault;
}

/// Why the game would not read the rows of an array field as they are written, held to their declaration as a
/// table's rows are; empty when it would.
template <class J>
std::string entriesFault(const TableFields& nested, const J& entries) {
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        const J& value = entries[static_cast<unsigned>(entry)];
        if (!isRow(value))
            return fmt::format("its entry {}, {}, is not a row of fields, and the game would read it as a row of zeros",
                               entry + 1, js::dump(value));
        for (const std::string& name : memberNames(value))
            if (!declares(nested, name))
                return fmt::format("its entry {} has \"{}\", which the game does not read there", entry + 1, name);
        if (const auto fault = rowFault(nested, value, entry))
            return fmt::format("its entry {}, \"{}\": {}", entry + 1, fault->field, fault->why);
    }
    if (const auto repeated = repeatedKey(nested, entries))
        return fmt::format("its entry {} has the {} of entry {}, whose place it would take", repeated->later + 1,
                           repeated->key, repeated->earlier + 1);
    return {};
}

}  // namespace tables
