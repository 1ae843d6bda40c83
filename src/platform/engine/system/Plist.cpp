/*
 * Turns XML property lists into trees of Plist values and reads numbers out of their text. Both
 * ways in, a file and a text in memory, meet in readDocument, which parses the XML and hands the
 * first child of the plist element to the recursive readValue. While `read` tells a malformed
 * document from an empty value, `load` and `parse` give an empty value for both.
 */
#include "platform/engine/system/Plist.h"

#include <charconv>
#include <pugixml.hpp>

#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 32;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

Plist readValue(pugi::xml_node node, int depth) {
    Plist value;
    // Bounds the recursion: the root is at depth 0, so a value at depth 33 stays empty, with all
    // it would hold.
    if (depth > kMaxDepth) return value;
    const std::string_view kind = node.name();
    if (kind == "dict") {
        // A key takes the element right after it: the key "lives" followed by an integer 3 becomes
        // members["lives"] with the text "3". Of a repeated key the last value stays.
        for (const pugi::xml_node key : node.children("key"))
            value.members[key.child_value()] = readValue(key.next_sibling(), depth + 1);
    } else if (kind == "array") {
        for (const pugi::xml_node item : node.children()) value.items.push_back(readValue(item, depth + 1));
    } else if (kind == "true" || kind == "false") {
        value.text = kind == "true" ? "1" : "0";
    } else {
        value.text = node.child_value();
    }
    return value;
}

template <class Number>
Number toNumber(const std::string& text, Number value) {
    // from_chars leaves `value` alone when it reads no number, which makes it the fallback: for an
    // int, "12px" gives 12, while "abc" and " 5" give the fallback.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// The property list of the document that `load` reads; nothing for one that is malformed or holds none.
template <class Load>
std::optional<Plist> readDocument(Load load) {
    pugi::xml_document document;
    // The whitespace option keeps a string that is a lone space, yet makes no nodes of the
    // indentation between elements, which readValue would take for a key's value.
    const pugi::xml_parse_result result = load(document, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log::warn("malformed property list: {}", result.description());
        return std::nullopt;
    }
    if (!document.child("plist")) {
        log::warn("malformed property list: it holds no property list");
        return std::nullopt;
    }
    return readValue(document.child("plist").first_child(), 0);
}

}  // namespace

Plist Plist::load(const std::string& file) {
    return read(file).value_or(Plist());
}

std::optional<Plist> Plist::read(const std::string& file) {
    auto xml = FileUtils::readText(file);
    if (!xml) return Plist();
    // The reader passes over text outside the document's elements, which no writer of a property list leaves.
    const size_t start =
        xml->find_first_not_of(" \t\r\n", xml->starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
    if (start == std::string::npos || (*xml)[start] != '<') {
        log::warn("malformed property list: {} holds text before its document", file);
        return std::nullopt;
    }
    // Parsed where it lies, since the text is ours: the texts of a whole game are not copied first.
    return readDocument([&xml](pugi::xml_document& document, unsigned options) {
        return document.load_buffer_inplace(xml->data(), xml->size(), options);
    });
}

Plist Plist::parse(std::string_view xml) {
    return readDocument([xml](pugi::xml_document& document, unsigned options) {
               return document.load_buffer(xml.data(), xml.size(), options);
           })
        .value_or(Plist());
}

const Plist& Plist::operator[](std::string_view key) const {
    // Shared by the lookups that fail, so a chain of keys may miss at any step and still end in an
    // empty value.
    static const Plist kNothing;
    const auto member = members.find(key);
    return member == members.end() ? kNothing : member->second;
}

int Plist::asInt(int fallback) const {
    return toNumber(text, fallback);
}

float Plist::asFloat(float fallback) const {
    return toNumber(text, fallback);
}

}  // namespace engine
