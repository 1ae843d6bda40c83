#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "CodeText.h"

// A record of an account whose shape names its members (`{days:[int],colours:{int}}`) is written with those members
// alone: the service refuses any other as its own fault as the call writes it, but only on a call that reaches the
// write, which a member written for one value of a field may never be. This check reads the service's code for every
// member that a route names by its key through a record's entry, `recordToChange(account, kBook)["colour"]` or
// `book["colour"]` of a `RecordEntry book = recordToChange(account, kBook);`, and holds the key to the members that
// the record's shape names at that place, whatever call reaches it.

namespace {

/// The file that defines every record of an account.
constexpr const char* kRecordsTable = "AccountRecords.cpp";

/// A record as the table defines it: its member, as the table writes it, and its shape.
struct Defined {
    std::string member;
    std::string shape;
};

/// The records that the table defines, by their constants' names: the member is the definition's first text (its
/// constant's name where it is named by one), the shape its last.
std::map<std::string, Defined, std::less<>> recordsOfTheTable(const std::vector<code_text::Source>& sources) {
    std::map<std::string, Defined, std::less<>> records;
    const auto table = std::ranges::find(sources, kRecordsTable, &code_text::Source::relative);
    if (table == sources.end()) return records;
    static const code_text::Regex definition(R"(\bRecord\s+(k\w+)\s*\{([^;]*)\}\s*;)");
    static const code_text::Regex text(R"re("([^"]*)")re");
    const std::string code = code_text::codeWithTextsOf(table->text);
    for (code_text::RegexIterator match(code.begin(), code.end(), definition), end; match != end; ++match) {
        const std::string body = (*match)[2];
        std::vector<std::string> texts;
        for (code_text::RegexIterator each(body.begin(), body.end(), text); each != end; ++each)
            texts.push_back((*each)[1]);
        if (texts.empty()) continue;
        const bool named = body.find_first_not_of(" \t\n") == body.find('"');
        records[(*match)[1]] = {named ? texts.front() : (*match)[1].str(), texts.back()};
    }
    return records;
}

/// The members of an object's shape, each with its name (empty for `{S}`) and shape, at the depth of its braces.
std::vector<std::pair<std::string, std::string>> membersOf(std::string_view inner) {
    std::vector<std::pair<std::string, std::string>> members;
    int depth = 0;
    size_t from = 0;
    for (size_t at = 0; at <= inner.size(); ++at) {
        if (at < inner.size()) depth += code_text::nesting(inner[at]);
        if (at < inner.size() && (depth > 0 || inner[at] != ',')) continue;
        const std::string_view member = inner.substr(from, at - from);
        const size_t colon = member.find(':');
        const bool named = colon != std::string_view::npos && member.find_first_of("[{") > colon;
        members.emplace_back(named ? std::string(member.substr(0, colon)) : "",
                             std::string(named ? member.substr(colon + 1) : member));
        from = at + 1;
    }
    return members;
}

/// What a subscript of a place of the shape leads to: for a key (`"colour"`), the member of an object of named members
/// that it names, or an entry of an object of any keys; for another subscript, an entry of a list or of an object of
/// any keys. None where the place holds no such entry or the subscript cannot be read; `unnamed` where the key is a
/// member that an object's shape of named members does not name.
std::optional<std::string> entryOf(std::string shape, const std::optional<std::string>& key, bool& unnamed) {
    while (!shape.empty() && (shape.back() == '?' || shape.back() == '!')) shape.pop_back();
    if (shape == "any") return shape;
    if (shape.size() < 2) return std::nullopt;
    const std::string inner = shape.substr(1, shape.size() - 2);
    if (shape.front() == '[') return key ? std::nullopt : std::optional(inner);
    if (shape.front() != '{') return std::nullopt;
    const auto members = membersOf(inner);
    if (members.size() == 1 && members.front().first.empty()) return members.front().second;
    if (!key) return std::nullopt;
    for (const auto& [name, member] : members)
        if (name == *key) return member;
    unnamed = true;
    return std::nullopt;
}

/// The names that an object's shape of named members gives them, as "days, colours".
std::string namesOf(const std::string& shape) {
    std::string names;
    for (const auto& [name, member] : membersOf(shape.substr(1, shape.size() - 2)))
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

/// Every member named by its key through a record's entry that the record's shape does not name at that place, with
/// its place and what to write: subscripts of `recordToChange(account, kBook)` and of a `RecordEntry` (or `auto`)
/// bound to one, in the function that binds it.
std::vector<std::string> membersThatTheShapesDoNotName(const std::vector<code_text::Source>& sources) {
    const auto records = recordsOfTheTable(sources);
    static const std::string kSubscripts = R"(((?:\s*\[[^\]]*\])*))";
    static const code_text::Regex changed(R"(\brecordToChange\s*\((?:[^;()]|\([^()]*\))*?,\s*(k\w+)\s*\))" +
                                          kSubscripts);
    static const code_text::Regex bound(R"(\b(?:RecordEntry|auto)\b\s*&?\s*(\w+)\s*=\s*recordToChange\s*\()"
                                        R"((?:[^;()]|\([^()]*\))*?,\s*(k\w+)\s*\))" +
                                        kSubscripts);
    static const code_text::Regex subscript(R"re(\[\s*(?:"([^"]*)"\s*\]|[^\]]*\]))re");
    std::vector<std::string> found;
    for (const code_text::Source& source : sources) {
        if (source.text.find("recordToChange") == std::string::npos) continue;
        const std::string code = code_text::codeWithTextsOf(source.text);
        // Walks the subscripts from the place of the shape, naming the first key that it does not name.
        const auto walk = [&](std::string shape, const std::string& subscripts, const Defined& record, size_t at) {
            for (code_text::RegexIterator step(subscripts.begin(), subscripts.end(), subscript), end; step != end;
                 ++step) {
                bool unnamed = false;
                const std::optional<std::string> key =
                    (*step)[1].matched ? std::optional<std::string>((*step)[1]) : std::nullopt;
                const std::optional<std::string> entry = entryOf(shape, key, unnamed);
                if (unnamed)
                    found.push_back("tools/service/" + source.relative + ":" +
                                    std::to_string(code_text::lineOf(code, at)) + ": the account's " + record.member +
                                    " written with a member \"" + *key + "\" that its record's shape " + shape +
                                    " does not name: write the members that it names (" + namesOf(shape) +
                                    "), or name the member in the record's shape in accountRecords "
                                    "(tools/service/AccountRecords.cpp)");
                if (!entry) return;
                shape = *entry;
            }
        };
        for (code_text::RegexIterator match(code.begin(), code.end(), changed), end; match != end; ++match)
            if (const auto record = records.find((*match)[1].str()); record != records.end())
                walk(record->second.shape, (*match)[2], record->second, match->position());
        const std::vector<code_text::Function> functions = code_text::functionsIn(code);
        for (code_text::RegexIterator match(code.begin(), code.end(), bound), end; match != end; ++match) {
            const auto record = records.find((*match)[2].str());
            const code_text::Function* function = code_text::functionAt(functions, match->position());
            if (record == records.end() || !function) continue;
            // The bound entry's own subscripts were walked above, with the call.
            bool unnamed = false;
            std::optional<std::string> shape = record->second.shape;
            const std::string initial = (*match)[3];
            for (code_text::RegexIterator step(initial.begin(), initial.end(), subscript); shape && step != end; ++step)
                shape = entryOf(*shape, (*step)[1].matched ? std::optional<std::string>((*step)[1]) : std::nullopt,
                                unnamed);
            if (!shape) continue;
            const code_text::Regex used("\\b" + (*match)[1].str() + kSubscripts);
            const size_t from = match->position() + match->length();
            for (code_text::RegexIterator use(code.begin() + from, code.begin() + function->close, used); use != end;
                 ++use)
                walk(*shape, (*use)[1], record->second, from + use->position());
        }
    }
    return found;
}

TEST(RecordMembers, EveryMemberWrittenByItsKeyIsNamedByItsRecordsShape) {
    const std::vector<code_text::Source> sources = code_text::sourcesIn("tools/service");
    ASSERT_TRUE(recordsOfTheTable(sources).contains("kLuckyDraw")) << "the walk reads the records' table";
    EXPECT_THAT(membersThatTheShapesDoNotName(sources), testing::IsEmpty());
}

// A newcomer's member that the record's shape does not name, written by its key through the record's entry or an
// entry bound to it, for one value of a field too and at a place within the record, is named with its line and the
// members to write; the members that the shape names, an object of any keys and a key that is not a text, pass.
TEST(RecordMembers, AMemberThatTheShapeDoesNotNameIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"AccountRecords.cpp",
         "const Record kBook{\"book\", \"its book\", \"{days:[int],colours:{int}}\"};\n"
         "const Record kShelves{\n    \"shelves\", \"its book\",\n    \"{{lit:bool,day:int}}\"};"},
        {"features/Books.cpp",
         "Reply read(Call& call) {\n    Account account = call.account();\n"
         "    RecordEntry book = recordToChange(account, kBook);\n"
         "    if (call.field(\"colour\") == \"red\") book[\"colour\"] = 1;\n"
         "    book[\"colours\"][\"red\"] = 1;\n    book[\"days\"].push_back(1);\n"
         "    recordToChange(account, kShelves)[call.field(\"shelf\")][\"dust\"] = 1;\n"
         "    RecordEntry shelf = recordToChange(account, kShelves)[std::to_string(1)];\n"
         "    shelf[\"lit\"] = true;\n    shelf[\"colour\"] = 2;\n    return accepted();\n}"},
    };
    const auto named = [](int line, const std::string& member, const std::string& key, const std::string& shape,
                          const std::string& names) {
        return "tools/service/features/Books.cpp:" + std::to_string(line) + ": the account's " + member +
               " written with a member \"" + key + "\" that its record's shape " + shape +
               " does not name: write the members that it names (" + names +
               "), or name the member in the record's shape in accountRecords (tools/service/AccountRecords.cpp)";
    };
    EXPECT_THAT(membersThatTheShapesDoNotName(sources),
                testing::UnorderedElementsAre(named(4, "book", "colour", "{days:[int],colours:{int}}", "days, colours"),
                                              named(7, "shelves", "dust", "{lit:bool,day:int}", "lit, day"),
                                              named(10, "shelves", "colour", "{lit:bool,day:int}", "lit, day")));
}

}  // namespace
