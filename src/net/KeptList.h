#pragma once

#include <json/value.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct CloudReply;
struct FormReply;
class ServiceReply;

/// The lists that the game keeps in its own folder, plain in every edition, of what is still under way: a payment
/// to report, a receipt of owed goods, the word that an exchange gift was granted, an activity's order awaiting the
/// channel's result. An entry of the service's lists belongs to the account that made it, by the SHA-256 of its
/// token (`ownerNow`; the token itself stays out of the file). Every entry carries a check over all its fields, so
/// that a byte changed in any entry is found. A file that reads as no list, or holds an entry that fails its check or
/// holds a key that the list never writes, is set aside whole, where nothing written later takes anything of it, and
/// named at once in the notice of damaged files with what it held; its sound entries stay kept. An entry without a
/// check is an older game's: it is taken as it reads and written again at once with its check.
///
/// A list is its row below and its entry, a struct in the `.cpp` that keeps it, which names the row, its fields and
/// what makes an entry sound:
///
///     struct Kept {
///         static constexpr KeptListId kList = KeptListId::Payments;
///         std::string payId;
///         int goldId = 0;
///         std::string owner;
///         void fields(auto& f) { f("payid", payId); f("goldId", goldId); f("owner", owner); }
///         bool sound() const { return !payId.empty(); }
///     };
///
/// `kept_list::load<Kept>()` and `kept_list::store(entries)` read and write it, as `kept_list::Entries`, whose one
/// door out is `letGo`. A field that a later game added is
/// `f.ifSet(name, value)`: written, and checked, only where it differs from its default, so that the entries of a
/// game before it still check. A list that must do more once its file goes aside says it in `static void
/// afterSetAside()`. Fields are strings, whole numbers and booleans.
enum class KeptListId { Payments, OwedReceipts, GiftCompletions, ActivityOrders, Count };

/// A kept list's file and the key of the strings table that tells the player what it held once it is damaged.
struct KeptListName {
    KeptListId id;
    const char* file;
    const char* damagedWords;
};

/// Every kept list, in the order of `KeptListId`.
inline constexpr KeptListName kKeptLists[] = {
    {KeptListId::Payments, "payments_to_confirm.json", "pay_record_damaged"},
    {KeptListId::OwedReceipts, "owed_receipts.json", "owed_receipts_damaged"},
    {KeptListId::GiftCompletions, "gift_completions.json", "gift_completions_damaged"},
    {KeptListId::ActivityOrders, "activity_orders.json", "activity_orders_damaged"},
};
static_assert(std::size(kKeptLists) == static_cast<size_t>(KeptListId::Count), "a kept list without its row");

namespace kept_list {

constexpr const KeptListName& nameOf(KeptListId id) {
    return kKeptLists[static_cast<size_t>(id)];
}

/// The owner of what the account logged in keeps: the SHA-256 of its token; empty before any login.
std::string ownerNow();

/// What the service said of a kept entry, as the one rule to drop it reads it: its yes (a "code" of 1), or a
/// refusal that it marks final (`"final": true` beside its code), after which no later send can change what it
/// said. Anything else, the words of a busy service, a refusal that it did not mark final, JSON of another shape or
/// no answer, may stand where the service acted and its answer was lost: the entry stays kept for the next send.
/// A request whose yes is whole only with members that it names, as the login's with its token, names them in
/// `yesCarries`: a yes without one of them, a text that is empty or no text, is JSON of another shape. A signed
/// post says the same by its "status" beside its "message", where its yes carries those members, as a stage's start
/// its sign. The cloud's yes carries records: a member that it names is an object with members, as a copy's listing.
enum class Word { Yes, FinalNo, None };
Word wordOn(const FormReply& reply, std::span<const char* const> yesCarries = {});
Word wordOn(const ServiceReply& reply, std::span<const char* const> yesCarries = {});
Word wordOn(const CloudReply& reply, std::span<const char* const> yesCarries = {});
/// Whether the service's JSON is a refusal that it marks final.
bool refusedForGood(const Json::Value& answer);
/// Whether the reply lets the entry go: the service's yes or its final no.
inline bool dropsTheEntry(const FormReply& reply, std::span<const char* const> yesCarries = {}) {
    return wordOn(reply, yesCarries) != Word::None;
}
inline bool dropsTheEntry(const ServiceReply& reply, std::span<const char* const> yesCarries = {}) {
    return wordOn(reply, yesCarries) != Word::None;
}
inline bool dropsTheEntry(const CloudReply& reply, std::span<const char* const> yesCarries = {}) {
    return wordOn(reply, yesCarries) != Word::None;
}

/// What is common to every list: the file read whole through the one reader of kept files.
struct Read {
    /// The list's entries as the file holds them; none for a missing or damaged file.
    Json::Value entries{Json::arrayValue};
    /// The file is there but gives no text, or its text is no list.
    bool damaged = false;
};
Read readList(const KeptListName& list);
/// Sets the file aside, logs why and tells the player with the list's words.
void setAside(const KeptListName& list, std::string_view why);
/// The check of an entry: the SHA-256 of its fields' texts joined by "|".
std::string checkOf(const std::string& fieldsText);

namespace detail {

template <class T>
Json::Value toJson(const T& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return Json::Value(value);
    else if constexpr (std::is_same_v<T, bool>)
        return Json::Value(value);
    else
        return Json::Value(static_cast<Json::Int64>(value));
}

template <class T>
std::string toText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value;
    else if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else
        return std::to_string(value);
}

template <class T>
bool fromJson(const Json::Value& entry, const char* name, T& value) {
    if (!entry.isMember(name)) return true;
    const Json::Value& read = entry[name];
    if constexpr (std::is_same_v<T, std::string>) {
        if (!read.isString()) return false;
        value = read.asString();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!read.isBool()) return false;
        value = read.asBool();
    } else {
        if (!read.isIntegral() || !read.isInt()) return false;
        value = static_cast<T>(read.asInt());
    }
    return true;
}

/// Writes the fields into an entry and their texts into the check.
struct Checked {
    std::string text;
    bool first = true;
    void add(const std::string& field) {
        if (!std::exchange(first, false)) text += '|';
        text += field;
    }
};

struct Writer {
    Json::Value entry{Json::objectValue};
    Checked checked;
    template <class T>
    void operator()(const char* name, const T& value) {
        entry[name] = toJson(value);
        checked.add(toText(value));
    }
    template <class T>
    void ifSet(const char* name, const T& value) {
        if (value != T{}) (*this)(name, value);
    }
};

/// Reads the fields out of an entry, and their texts into the check; counts the members read, so that a key that the
/// list never writes is found.
struct Reader {
    const Json::Value& entry;
    Checked checked;
    unsigned members = 0;
    bool wrongType = false;
    template <class T>
    void operator()(const char* name, T& value) {
        members += entry.isMember(name);
        wrongType = wrongType || !fromJson(entry, name, value);
        checked.add(toText(value));
    }
    template <class T>
    void ifSet(const char* name, T& value) {
        members += entry.isMember(name);
        wrongType = wrongType || !fromJson(entry, name, value);
        if (value != T{}) checked.add(toText(value));
    }
};

template <class Entry>
bool soundEntry(const Entry& entry) {
    if constexpr (requires { entry.sound(); })
        return entry.sound();
    else
        return true;
}

/// What a list does beyond being named once its file goes aside, as the payments ask about the open orders.
template <class Entry>
void setAside(std::string_view why) {
    kept_list::setAside(nameOf(Entry::kList), why);
    if constexpr (requires { Entry::afterSetAside(); }) Entry::afterSetAside();
}

}  // namespace detail

template <class Entry>
class Entries;
template <class Entry>
Entries<Entry> load();
template <class Entry>
bool store(const Entries<Entry>& entries);

/// An entry as its list hands it out: its fields change, but no other entry is written over it, so that none leaves
/// by being overwritten, as `std::remove_if` over the list or `entries[0] = entries[last]` would have it.
template <class Entry>
class Held : public Entry {
public:
    explicit Held(Entry entry) : Entry(std::move(entry)) {}
    Held(const Held&) = default;
    Held(Held&&) = default;
    Held& operator=(const Held&) = delete;
    Held& operator=(Held&&) = delete;
};

/// The one writer of the lists' files, which only `store` reaches, from a list that `load` made: no list of
/// entries made otherwise, shorter by one, is written over a file.
class ListFile {
    static bool write(const KeptListName& list, const Json::Value& entries);
    template <class Entry>
    friend bool store(const Entries<Entry>& entries);
};

/// A kept list's entries as its file holds them, which only `load` makes: read them, change their fields, add to
/// them, and write them back whole by `store`. An entry leaves only by `letGo`, the one door out, which the project's
/// check of lettings go reads: there is no erase, clear or pop, no list of none to store over the file, and no entry
/// written over another.
template <class Entry>
class Entries {
public:
    using iterator = typename std::vector<Held<Entry>>::iterator;
    using const_iterator = typename std::vector<Held<Entry>>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    Held<Entry>& operator[](size_t index) { return entries_[index]; }
    const Held<Entry>& operator[](size_t index) const { return entries_[index]; }

    Held<Entry>& add(Entry entry) { return entries_.emplace_back(std::move(entry)); }
    /// Lets go of every entry that `drops` holds for; how many went.
    template <class Drops>
    requires std::is_invocable_r_v<bool, Drops, const Entry&> size_t letGo(Drops drops) {
        std::vector<Held<Entry>> kept;
        kept.reserve(entries_.size());
        for (Held<Entry>& entry : entries_)
            if (!drops(std::as_const(static_cast<Entry&>(entry)))) kept.push_back(std::move(entry));
        const size_t gone = entries_.size() - kept.size();
        entries_.swap(kept);
        return gone;
    }
    /// Lets go of that entry of the list.
    void letGo(const Entry& entry) {
        letGo([&entry](const Entry& held) { return &held == &entry; });
    }

private:
    explicit Entries(std::vector<Entry> entries) {
        entries_.reserve(entries.size());
        for (Entry& entry : entries) entries_.emplace_back(std::move(entry));
    }
    friend Entries load<Entry>();

    std::vector<Held<Entry>> entries_;
};

/// The entries as the file writes them, each with its check.
template <class Entry>
Json::Value toList(const Entries<Entry>& entries) {
    Json::Value list(Json::arrayValue);
    for (Entry kept : entries) {
        detail::Writer writer;
        kept.fields(writer);
        writer.entry["check"] = checkOf(writer.checked.text);
        list.append(std::move(writer.entry));
    }
    return list;
}

template <class Entry>
bool store(const Entries<Entry>& entries) {
    return ListFile::write(nameOf(Entry::kList), toList(entries));
}

/// The sound entries of a list as the file writes it; `damaged` tells of one that is not, `unchecked` of an older
/// game's, which has no check.
template <class Entry>
std::vector<Entry> fromList(const Json::Value& list, bool& damaged, bool& unchecked) {
    std::vector<Entry> entries;
    for (const Json::Value& stored : list) {
        if (!stored.isObject()) {
            damaged = true;
            continue;
        }
        Entry kept;
        detail::Reader reader{stored};
        kept.fields(reader);
        const bool checked = stored.isMember("check");
        const bool whole = !reader.wrongType && reader.members + checked == stored.size();
        if (!whole || !detail::soundEntry(kept) ||
            (checked && (!stored["check"].isString() || stored["check"].asString() != checkOf(reader.checked.text)))) {
            damaged = true;
            continue;
        }
        unchecked = unchecked || !checked;
        entries.push_back(std::move(kept));
    }
    return entries;
}

/// The list's entries as the file holds them. A damaged file or entry is set aside and told once read; an older
/// game's entries gain their checks.
template <class Entry>
Entries<Entry> load() {
    const Read read = readList(nameOf(Entry::kList));
    if (read.damaged) detail::setAside<Entry>("no list");
    bool damaged = false, unchecked = false;
    Entries<Entry> entries(fromList<Entry>(read.entries, damaged, unchecked));
    if (damaged) detail::setAside<Entry>("an entry that fails its check");
    if (damaged ? !entries.empty() : unchecked) store(entries);
    return entries;
}

}  // namespace kept_list
