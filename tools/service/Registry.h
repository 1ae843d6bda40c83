#pragma once

#include "service/Call.h"
#include "service/RecordShapes.h"
#include "service/Store.h"

/// Within the records' registry and the purchases' door alone: the way to an account's JSON.
namespace service {

/// What reaches the JSON of an account: the registry alone, beside the store and the call that hands it out.
struct Registry {
    static Json& held(const Account& account) { return *account.held_; }
    static const Json& held(const OtherAccount& account) { return *account.held_; }
    /// The account's row as the store keeps it, to read; null where it has none.
    static const Json* rowOf(const Store& store, const std::string& token) { return store.peekAccountRow(token); }
    /// The record whole, to change through its shape.
    static RecordEntry entryOf(Json& kept, const Record& record) { return RecordEntry(kept, record, record.shape, {}); }
};

/// The member, or an empty object.
inline const Json& objectIn(const Json& object, const std::string& key) {
    static const Json none = Json::object();
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_object() ? *found : none;
}

}  // namespace service
