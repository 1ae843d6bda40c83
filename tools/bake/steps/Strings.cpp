/*
 * Turns each tree's string files into one property list. For every tree of the plan, the .txt
 * files under its strings folder are read as 'key = text' lines, merged into a map sorted by key
 * and planned as strings.xml, while the keys of all trees gather in plan.stringKeys. A line
 * without a key or a contradicting text throws a BakeError.
 */
#include <pugixml.hpp>
#include <sstream>

#include "../Steps.h"

namespace bake {
namespace {

/// Quotes keep blanks at the ends of a text; "\n" is a line break.
std::string unescaped(std::string text) {
    // The closing quote has to be the next one after the opening: "a" or "b" keeps all its quotes,
    // while " a " loses its two.
    if (text.size() >= 2 && text.front() == '"' && text.find('"', 1) == text.size() - 1)
        text = text.substr(1, text.size() - 2);
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, "\n");
    return text;
}

std::map<std::string, SourceLine> mergeStrings(const fs::path& folder) {
    std::map<std::string, SourceLine> strings;
    for (const auto& file : filesUnder(folder, ".txt")) {
        for (const auto& [line, place] : readLines(file)) {
            const auto equals = line.find('=');
            if (equals == std::string::npos || equals == 0) throw BakeError(place, "expected 'key = text'");
            const std::string key = trimmed(line.substr(0, equals));
            const std::string text = unescaped(trimmed(line.substr(equals + 1)));
            // emplace leaves an existing entry alone, so first is the earliest line with the key,
            // and a repeat with the same text passes.
            const SourceLine& first = strings.emplace(key, SourceLine{text, place}).first->second;
            // Which of two texts a screen would show must not hang on the order of the files.
            if (first.text != text) throw BakeError(place, "'" + key + "' has another text at " + first.place);
        }
    }
    return strings;
}

}  // namespace

void planStrings(Plan& plan) {
    for (const Tree& tree : plan.trees()) {
        pugi::xml_document document;
        auto plist = document.append_child("plist");
        plist.append_attribute("version") = "1.0";
        auto dictionary = plist.append_child("dict");
        for (const auto& [key, entry] : mergeStrings(tree.source / "strings")) {
            dictionary.append_child("key").text() = key.c_str();
            dictionary.append_child("string").text() = entry.text.c_str();
            plan.stringKeys.insert(key);
        }
        std::ostringstream text;
        document.save(text, " ");
        plan.addBytes((tree.source / "strings").string(), tree.output("strings.xml"), text.str());
    }
}

}  // namespace bake
