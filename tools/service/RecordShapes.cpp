#include "service/RecordShapes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace service {

namespace {

/// The shape without what it says of null: `S!` and `S?` are S.
std::string_view bareShape(std::string_view shape) {
    if (shape.ends_with('!')) shape.remove_suffix(1);
    if (shape.ends_with('?')) shape.remove_suffix(1);
    return shape;
}

/// Whether a value of the shape, within a record, is never null: `S!`, and a list's key.
bool neverNull(std::string_view shape) {
    return shape.ends_with('!') || shape == "key";
}

/// Where the shape that begins `shape` ends: at the comma or the bracket that closes what holds it, or at the end.
size_t shapeEnd(std::string_view shape) {
    int depth = 0;
    for (size_t at = 0; at < shape.size(); ++at) {
        const char letter = shape[at];
        if (letter == '[' || letter == '{') ++depth;
        if ((letter == ']' || letter == '}') && depth-- == 0) return at;
        if (letter == ',' && depth == 0) return at;
    }
    return shape.size();
}

/// The shapes that `{...}` and `{a:S,...}` hold, one by one, each handed with its name (empty for `{S}`).
template <class Each>
bool eachMember(std::string_view members, Each each) {
    while (!members.empty()) {
        const size_t end = shapeEnd(members);
        std::string_view member = members.substr(0, end);
        const size_t colon = member.find(':');
        const size_t opens = member.find_first_of("[{");
        const bool named = colon != std::string_view::npos && (opens == std::string_view::npos || colon < opens);
        if (!each(named ? member.substr(0, colon) : std::string_view(), named ? member.substr(colon + 1) : member))
            return false;
        members.remove_prefix(std::min(end + 1, members.size()));
    }
    return true;
}

/// What a value is, in an operator's words: its kind, never what it holds, which may be a login.
const char* kindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_float: return "a fraction";
        default: return "a whole number";
    }
}

/// The key of a member, as a JSON pointer names it.
std::string pointerStep(std::string_view key) {
    std::string step = "/";
    for (const char letter : key) step += letter == '~' ? "~0" : letter == '/' ? "~1" : std::string(1, letter);
    return step;
}

}  // namespace

namespace {

/// `misfitIn`, and `misfitOfAWrite` where `written`: `before` is what the place held, null where it held nothing.
std::optional<Misfit> misfitOf(const Json& value, std::string_view shape, bool written, const Json* before) {
    const std::string_view whole = shape;
    const auto misfit = [&](bool fits) -> std::optional<Misfit> {
        if (fits) return std::nullopt;
        return Misfit{"", kindOf(value), whole};
    };
    if (shape.ends_with('!')) {
        if (value.is_null()) return misfit(false);
        shape.remove_suffix(1);
    }
    if (shape.ends_with('?')) {
        if (value.is_null()) return std::nullopt;
        shape.remove_suffix(1);
    }
    // A whole number that the service writes is one of 64 bits: one beyond them is a hand's.
    if (shape == "int")
        return misfit(value.is_number_integer() &&
                      !(value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT64_MAX}));
    if (shape == "key") return misfit(value.is_string() && !value.get_ref<const std::string&>().empty());
    if (shape == "num") return misfit(value.is_number());
    if (shape == "str") return misfit(value.is_string());
    if (shape == "bool") return misfit(value.is_boolean());
    if (shape == "any") return std::nullopt;
    const bool list = shape.starts_with('[') && shape.ends_with(']');
    if (!list && !(shape.starts_with('{') && shape.ends_with('}')))
        throw std::logic_error(fmt::format("no such shape of a record: {}", shape));
    const std::string_view inner = shape.substr(1, shape.size() - 2);
    if (inner.empty() || (list && shapeEnd(inner) != inner.size()))
        throw std::logic_error(fmt::format("no such shape of a record: {}", shape));
    std::optional<Misfit> found;
    // Whether the entry fits; where it does not, `found` says where, from the value's own place. `held` is what the
    // place held of the entry before a write.
    const auto fits = [&](const Json& entry, std::string_view entryShape, const auto& key, const Json* held) {
        if ((entry.is_null() && !neverNull(entryShape)) || !(found = misfitOf(entry, entryShape, written, held)))
            return true;
        found->at = pointerStep(key) + found->at;
        return false;
    };
    if (list) {
        if (!value.is_array()) return misfit(false);
        const bool wasAList = before && before->is_array();
        // The members that are the entries' keys, where they are objects: each entry's own text.
        std::vector<std::string> keys;
        if (const std::string_view entry = bareShape(inner); entry.starts_with('{') && entry.ends_with('}'))
            eachMember(entry.substr(1, entry.size() - 2), [&](std::string_view name, std::string_view member) {
                if (!name.empty() && member == "key") keys.emplace_back(name);
                return true;
            });
        std::set<std::pair<size_t, std::string>> seen;
        for (size_t index = 0; index < value.size() && !found; ++index) {
            if (!fits(value[index], inner, std::to_string(index),
                      wasAList && index < before->size() ? &(*before)[index] : nullptr))
                break;
            for (size_t key = 0; key < keys.size(); ++key) {
                const auto kept = value[index].is_object() ? value[index].find(keys[key]) : value[index].end();
                if (kept != value[index].end() && !seen.emplace(key, kept->get<std::string>()).second)
                    found = Misfit{pointerStep(std::to_string(index)) + pointerStep(keys[key]),
                                   "a text that an entry before it holds", "key"};
            }
        }
        return found;
    }
    if (!value.is_object()) return misfit(false);
    const bool wasAnObject = before && before->is_object();
    const auto heldOf = [&](const std::string& key) -> const Json* {
        if (!wasAnObject) return nullptr;
        const auto held = before->find(key);
        return held == before->end() ? nullptr : &*held;
    };
    std::vector<std::string_view> names;
    eachMember(inner, [&](std::string_view name, std::string_view member) {
        if (!name.empty()) {
            names.push_back(name);
            const auto kept = value.find(std::string(name));
            return kept == value.end() || fits(*kept, member, name, heldOf(std::string(name)));
        }
        for (const auto& [key, entry] : value.items())
            if (!fits(entry, member, key, heldOf(key))) return false;
        return true;
    });
    if (found || !written || names.empty()) return found;
    for (const auto& [key, entry] : value.items())
        if (std::ranges::find(names, key) == names.end() && !heldOf(key))
            return Misfit{pointerStep(key), kUnnamedMember.data(), whole};
    return std::nullopt;
}

}  // namespace

std::optional<Misfit> misfitIn(const Json& value, std::string_view shape) {
    return misfitOf(value, shape, false, nullptr);
}

std::optional<Misfit> misfitOfAWrite(const Json& value, std::string_view shape, const Json& before) {
    return misfitOf(value, shape, true, &before);
}

namespace {

/// The members that an object's shape of named members names, as "days, colours"; empty for any other shape.
std::string namesOf(std::string_view shape) {
    shape = bareShape(shape);
    std::string names;
    if (!shape.starts_with('{')) return names;
    eachMember(shape.substr(1, shape.size() - 2), [&](std::string_view name, std::string_view) {
        if (!name.empty()) names += (names.empty() ? "" : ", ") + std::string(name);
        return true;
    });
    return names;
}

/// The shape that a list's shape gives each of its entries (no `key`), or an object's its member `key`; none where
/// the shape holds no such entries, as an object's shape of named members holds none of another name.
std::optional<std::string_view> entryShape(std::string_view shape, std::optional<std::string_view> key) {
    shape = bareShape(shape);
    if (shape == "any") return shape;
    const bool list = shape.starts_with('[') && shape.ends_with(']');
    const bool object = shape.starts_with('{') && shape.ends_with('}');
    if (key ? !object : !list) return std::nullopt;
    const std::string_view inner = shape.substr(1, shape.size() - 2);
    if (list) return inner;
    std::optional<std::string_view> found;
    eachMember(inner, [&](std::string_view name, std::string_view member) {
        if (name.empty() || name == *key) found = member;
        return !found;
    });
    return found;
}

}  // namespace

bool fitsShape(const Json& value, std::string_view shape) {
    return !misfitIn(value, shape);
}

namespace {

/// The service's fault of a write of a member that the record's shape does not name, in words that say what to write.
std::logic_error unnamedMember(const Record& record, const std::string& place, std::string_view shape) {
    return std::logic_error(fmt::format(
        "the account's {} written with a member at {} that its record's shape {} does not name: write the members "
        "that it names ({}), or name the member in the record's shape in accountRecords "
        "(tools/service/AccountRecords.cpp)",
        record.member, place, shape, namesOf(shape)));
}

}  // namespace

void checkWrite(const Record& record, const Json& value, std::string_view shape, const std::string& place,
                const Json& before) {
    const std::optional<Misfit> misfit = misfitOfAWrite(value, shape, before);
    if (!misfit) return;
    if (misfit->kind == kUnnamedMember) throw unnamedMember(record, place + misfit->at, misfit->shape);
    throw std::logic_error(
        fmt::format("the account's {}{} written as {} where its record gives the shape {}: write a "
                    "value of that shape there, or give the record the shape that it keeps in "
                    "accountRecords (tools/service/AccountRecords.cpp)",
                    record.member, place.empty() ? "" : " at " + place, kindOf(value), shape));
}

void RecordEntry::check(const Json& value, std::string_view shape, const std::string& place, const Json& before) const {
    // Null stands for none wherever an entry within a record stands, as `misfitIn` reads it, but where it is marked
    // never to be null.
    if (!place.empty() && value.is_null() && !neverNull(shape)) return;
    checkWrite(*record_, value, shape, place, before);
}

RecordEntry RecordEntry::operator[](std::string_view key) const {
    const std::optional<std::string_view> shape = entryShape(shape_, key);
    if (!shape && !namesOf(shape_).empty()) throw unnamedMember(*record_, place_ + pointerStep(key), shape_);
    if (!shape || !(at_->is_object() || at_->is_null()))
        throw std::logic_error(
            fmt::format("the account's {}{} holds no member by name: its record gives it the shape {}", record_->member,
                        place_.empty() ? "" : " at " + place_, shape_));
    return RecordEntry((*at_)[std::string(key)], *record_, *shape, place_ + pointerStep(key));
}

RecordEntry RecordEntry::operator[](size_t index) const {
    const std::optional<std::string_view> shape = entryShape(shape_, std::nullopt);
    if (!shape || !at_->is_array())
        throw std::logic_error(fmt::format("the account's {}{} holds no list: its record gives it the shape {}",
                                           record_->member, place_.empty() ? "" : " at " + place_, shape_));
    return RecordEntry(at_->at(index), *record_, *shape, place_ + "/" + std::to_string(index));
}

RecordEntry& RecordEntry::operator=(Json value) {
    check(value, shape_, place_, *at_);
    *at_ = std::move(value);
    return *this;
}

void RecordEntry::erase(std::string_view key) {
    if (at_->is_object()) at_->erase(std::string(key));
}

void RecordEntry::erase(size_t index) {
    if (at_->is_array() && index < at_->size()) at_->erase(index);
}

void RecordEntry::push_back(Json value) {
    const std::optional<std::string_view> shape = entryShape(shape_, std::nullopt);
    if (!shape || !(at_->is_array() || at_->is_null()))
        throw std::logic_error(fmt::format("the account's {}{} holds no list: its record gives it the shape {}",
                                           record_->member, place_.empty() ? "" : " at " + place_, shape_));
    check(value, *shape, place_ + "/" + std::to_string(at_->size()), Json());
    at_->push_back(std::move(value));
}

}  // namespace service
