#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "service/Call.h"
#include "service/RecordShapeText.h"

/// The shapes that the service writes an account's records in, and the entry through which a route changes one.
namespace service {

/// A record that the service keeps in an account under `member`, of what `keeps` tells the player it holds ("its
/// exchange gifts"), in the `shape` that the service writes it in:
///   int, num, str, bool, any   a whole number, any number, a text, true or false, anything;
///   [S]                        a list whose every entry is S;
///   {S}                        an object whose every value is S, whatever its keys;
///   {a:S,b:T}                  an object whose members of those names, where it holds them, are S and T;
///   S?                         S, or null.
///   S!                         S and never null, within a list or an object: an entry that a route reads through.
///   key                        a text, not empty and never null, that no other entry of the list holds in that
///                              member: what a route finds an entry of a list of objects by ([{game:key,...}]).
/// A whole number is one of 64 bits.
/// A list or an object may be null as well, and so may any other value within one, as where a reader made the member
/// and left it.
///
/// A record joins the table of every record (`accountRecords`) as it is defined, so that each is written once: every
/// record of an account is defined in tools/service/AccountRecords.cpp.
struct Record {
    /// The shape is read as the build makes the record: one that does not read stops the build (`ShapeText`).
    Record(const char* member, const char* keeps, ShapeText shape);
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    const char* member;
    const char* keeps;
    const char* shape;
};

template <class...>
inline constexpr bool kNoJsonOfAnEntry = false;

/// A record of an account, or a place within it, as a route changes it (`recordToChange`, `listRecordToChange`). It
/// reads as the JSON that it holds (`*entry`, `entry->value(...)`), and every write through it is held to the shape
/// that the record gives that place: a value of another shape is the service's fault where it is written
/// (`std::logic_error`, naming the record, the place and the shape to write), where it was found only as the call
/// ended. No `Json&` is to be had of it, which the build says in words where one is asked for: a list changed by its
/// iterators is copied, changed and written whole.
class RecordEntry {
public:
    const Json& operator*() const { return *at_; }
    const Json* operator->() const { return at_; }
    operator const Json&() const { return *at_; }
    /// There is no `Json&` of it: a helper that changes the record takes the entry, and a reader a `const Json&`.
    template <class Held, std::enable_if_t<std::is_same_v<Held, Json>, int> = 0>
    operator Held&() const {
        static_assert(kNoJsonOfAnEntry<Held>,
                      "a record is written through its RecordEntry alone, which holds each value to the record's "
                      "shape: take it as a RecordEntry (RecordEntry kept = recordToChange(account, kLanterns)), read "
                      "it as *kept or kept->value(...), write kept[\"key\"] = value, kept.push_back(value) or kept = "
                      "value, and hand a helper that changes it the RecordEntry, one that reads it a const Json&");
        return *at_;
    }
    /// The member of an object place, made null where the place holds none, as JSON makes it; a null place becomes
    /// an object.
    RecordEntry operator[](std::string_view key) const;
    /// The entry of a list place.
    RecordEntry operator[](size_t index) const;
    /// Writes the place whole.
    RecordEntry& operator=(Json value);
    RecordEntry& operator=(const RecordEntry& other) { return *this = Json(*other); }
    RecordEntry(const RecordEntry&) = default;
    /// Takes the member out of an object place; the same of the entry of a list place.
    void erase(std::string_view key);
    void erase(size_t index);
    /// Adds an entry at the end of a list place, made a list where it is null.
    void push_back(Json value);
    /// The shape that the record gives the place.
    std::string_view shape() const { return shape_; }

private:
    friend struct Registry;
    RecordEntry(Json& at, const Record& record, std::string_view shape, std::string place)
        : at_(&at), record_(&record), shape_(shape), place_(std::move(place)) {}
    /// Refuses, as the service's fault, a value of another shape than `shape` at the place `place`.
    /// A member that the place's shape does not name, and that `before`, what the place held, did not hold, is one
    /// too.
    void check(const Json& value, std::string_view shape, const std::string& place, const Json& before) const;

    Json* at_;
    const Record* record_;
    std::string_view shape_;
    /// Where the place stands within the record, as a JSON pointer: empty for the record whole.
    std::string place_;
};

/// Whether `value` is of `shape`; throws `std::logic_error` for a shape that does not read.
bool fitsShape(const Json& value, std::string_view shape);

/// Where a value within a record first leaves its shape: the JSON pointer to it within the record, what it is and the
/// shape that the service writes there.
struct Misfit {
    std::string at;
    const char* kind;
    std::string_view shape;
};

/// Where `value` first leaves `shape`; none where it is of that shape. Null fits wherever a value within a record
/// stands: a reader that makes an entry and leaves it (`record["taken"][id]`, refused before it writes) leaves it so,
/// and the routes take that for none; but not where the shape ends in `!`, as an entry that a route reads through.
/// A value that the service writes over `before`, what the place held (null for none), leaves its shape too where an
/// object of named members holds a member that its shape does not name and that `before` did not hold: the service
/// writes none such, and one that a hand or an older service left is kept as it stands.
std::optional<Misfit> misfitIn(const Json& value, std::string_view shape);
std::optional<Misfit> misfitOfAWrite(const Json& value, std::string_view shape, const Json& before);
/// What `Misfit::kind` says of a member that an object's shape of named members does not name.
inline constexpr std::string_view kUnnamedMember = "a member that its shape does not name";

/// Refuses, as the service's fault, `value` written over `before` (null where the place held nothing) at `place` of
/// the record, a JSON pointer within it (empty for the record whole), whose shape there is `shape`: in words that name
/// the record, the place and what to write there. Every write through a record is held so, its accessors' and its
/// `RecordEntry`'s alike.
void checkWrite(const Record& record, const Json& value, std::string_view shape, const std::string& place,
                const Json& before);

}  // namespace service
