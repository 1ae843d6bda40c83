/*
 * Gives access to the sections of `document_` and works out which rows differ from the texts in
 * `writtenSections_` and `writtenMembers_`. Access that may change something leaves a mark of how
 * much it may touch: one member, one section or everything. The peeks leave none. The diffs
 * compare texts, so a mark on something unchanged adds no write.
 */
#include "service/Store.h"

#include "service/StoreRows.h"

namespace service {

using namespace rows;

Json& Store::entry(const std::string& section, const std::string& key) {
    Json& members = document_[section];
    if (!members.is_object()) {
        members = Json::object();
        // The section's own text changes here too, which a mark on the member alone would not
        // tell.
        touchedSections_.insert(section);
    }
    touchedEntries_.emplace(section, key);
    return members[key];
}

void Store::dropEntry(const std::string& section, const std::string& key) {
    const auto found = document_.find(section);
    if (found == document_.end() || !found->is_object()) return;
    // Marked even where the key is absent: `diffMember` then finds it neither held nor written,
    // and adds nothing.
    touchedEntries_.emplace(section, key);
    found->erase(key);
}

Json& Store::section(const std::string& name) {
    touchedSections_.insert(name);
    return document_[name];
}

// A lookup by `[]` would add a null section; this one leaves the document as it is and lends a
// shared null.
const Json& Store::peek(const std::string& name) const {
    static const Json none;
    const auto found = document_.find(name);
    return found == document_.end() ? none : *found;
}

const Json& Store::peekEntry(const std::string& section, const std::string& key) const {
    static const Json none;
    const Json& members = peek(section);
    if (!members.is_object()) return none;
    const auto found = members.find(key);
    return found == members.end() ? none : *found;
}

Json& Store::document() {
    // The caller may change any section through the reference, so all count as touched.
    allSectionsTouched_ = true;
    return document_;
}

void Store::diffMember(const std::string& name, const std::string& key, std::vector<Write>& writes) const {
    ++rowsCompared_;
    const auto members = writtenMembers_.find(name);
    const std::string* written = nullptr;
    if (members != writtenMembers_.end())
        if (const auto found = members->second.find(key); found != members->second.end()) written = &found->second;
    const auto section = document_.find(name);
    if (section == document_.end() || !section->is_object() || !section->contains(key)) {
        if (written) writes.push_back({Write::Member, name, key, {}});
        return;
    }
    std::string text = toText(section->at(key));
    if (!written || *written != text) writes.push_back({Write::Member, name, key, std::move(text)});
}

void Store::diffSection(const std::string& name, std::vector<Write>& writes) const {
    ++rowsCompared_;
    const auto section = document_.find(name);
    const auto written = writtenSections_.find(name);
    std::optional<std::string> text;
    if (section != document_.end()) text = section->is_object() ? kObjectText : toText(*section);
    // An object's text is `{}` whatever it holds: a third member beside two adds that member's row
    // and leaves this one.
    if (text != (written == writtenSections_.end() ? std::nullopt : std::optional(written->second)))
        writes.push_back({Write::Section, name, {}, text});
    if (section != document_.end() && section->is_object())
        for (const auto& member : section->items()) diffMember(name, member.key(), writes);
    // The loop above sees only members still held; those written before and now gone, as when an
    // object became a list, are found here.
    if (const auto members = writtenMembers_.find(name); members != writtenMembers_.end())
        for (const auto& [key, ignored] : members->second)
            if (section == document_.end() || !section->is_object() || !section->contains(key))
                writes.push_back({Write::Member, name, key, {}});
}

}  // namespace service
