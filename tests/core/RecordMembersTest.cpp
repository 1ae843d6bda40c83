#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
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

/// The code with each key written by a text constant of the source (`book[kColour]` of a `constexpr const char*
/// kColour = "colour";`) written as its text, line for line.
std::string withTheKeysOfConstants(const std::string& code) {
    static const code_text::Regex constant(R"re(\b(k\w+)\s*(?:=|\{)\s*"([^"]*)"\s*\}?\s*;)re");
    static const code_text::Regex key(R"(\[\s*(k\w+)\s*\])");
    std::map<std::string, std::string, std::less<>> texts;
    for (code_text::RegexIterator each(code.begin(), code.end(), constant), end; each != end; ++each)
        texts[(*each)[1]] = (*each)[2];
    if (texts.empty()) return code;
    std::string written;
    size_t from = 0;
    for (code_text::RegexIterator each(code.begin(), code.end(), key), end; each != end; ++each) {
        const auto text = texts.find((*each)[1].str());
        if (text == texts.end()) continue;
        written += code.substr(from, each->position() - from) + "[\"" + text->second + "\"]";
        from = each->position() + each->length();
    }
    return written + code.substr(from);
}

/// A place within a record that an entry stands at: the record, and the shape that it gives there.
struct Place {
    const Defined* record;
    std::string shape;
};

/// The subscripts that follow an entry, as `["colours"]["red"]`, and one of them: a key, or another subscript.
const std::string kSubscripts = R"(((?:\s*\[[^\]]*\])*))";
const code_text::Regex kSubscript(R"re(\[\s*(?:"([^"]*)"\s*\]|[^\]]*\]))re");
/// The arguments of a call, with one level of brackets within.
const std::string kArguments = R"(\s*\(((?:[^;()]|\([^()]*\))*)\))";

/// The place that the subscripts lead to from a shape, naming to `unnamed` a key that an object of named members there
/// does not name, after which the walk stops; none where the subscripts lead where the shape cannot be read.
std::optional<std::string> walked(std::string shape, const std::string& subscripts,
                                  const std::function<void(const std::string&, const std::string&)>& unnamed = {}) {
    for (code_text::RegexIterator step(subscripts.begin(), subscripts.end(), kSubscript), end; step != end; ++step) {
        bool notNamed = false;
        const std::optional<std::string> key =
            (*step)[1].matched ? std::optional<std::string>((*step)[1]) : std::nullopt;
        const std::optional<std::string> entry = entryOf(shape, key, notNamed);
        if (notNamed && unnamed) unnamed(*key, shape);
        if (!entry) return std::nullopt;
        shape = *entry;
    }
    return shape;
}

/// What makes a record's entries in a source: the accessors, `recordToChange(account, kBook)` and
/// `listRecordToChange(account, kBook)`, and the functions and lambdas that return an entry that one of them makes,
/// as `RecordEntry drawRecordOf(Account account, int64_t id) { RecordEntry record = recordToChange(account,
/// kLuckyDraw)[std::to_string(id)]; ...; return record; }`, each with the place of its entry.
class EntryMakers {
public:
    EntryMakers(const std::map<std::string, Defined, std::less<>>& records) : records_(records) { readCalls(); }

    const std::map<std::string, Place, std::less<>>& helpers() const { return helpers_; }
    void add(const std::string& name, Place place) {
        helpers_.insert_or_assign(name, std::move(place));
        readCalls();
    }

    /// A call of one of them followed by its subscripts: its name, its arguments and the subscripts.
    const code_text::Regex& call() const { return call_; }
    /// An entry bound to one's call, as `RecordEntry book = ...`, `RecordEntry book{...}` or `auto&& book(...)`: the
    /// name bound, then as `call`.
    const code_text::Regex& bound() const { return bound_; }

    /// The place of the entry that a call of one of them by its name and arguments makes, before its subscripts.
    std::optional<Place> madeBy(const std::string& name, const std::string& arguments) const {
        if (name == "recordToChange" || name == "listRecordToChange") {
            static const code_text::Regex last(R"(,\s*(k\w+)\s*$)");
            std::smatch constant;
            if (!std::regex_search(arguments, constant, last)) return std::nullopt;
            const auto record = records_.find(constant[1].str());
            if (record == records_.end()) return std::nullopt;
            return Place{&record->second, record->second.shape};
        }
        const auto helper = helpers_.find(name);
        return helper == helpers_.end() ? std::nullopt : std::optional(helper->second);
    }

    /// The place that an expression of a function stands at, whole: a call of one of them and its subscripts, or an
    /// entry that the function binds to one and its subscripts.
    std::optional<Place> placeOf(const std::string& expression, const std::string& code,
                                 const code_text::Function& function) const {
        std::smatch made;
        if (std::regex_match(expression, made, whole_)) {
            const std::optional<Place> place = madeBy(made[1], made[2]);
            if (!place) return std::nullopt;
            const std::optional<std::string> shape = walked(place->shape, made[3]);
            return shape ? std::optional(Place{place->record, *shape}) : std::nullopt;
        }
        static const code_text::Regex name(R"(^\s*(\w+))" + kSubscripts + R"(\s*$)");
        if (!std::regex_match(expression, made, name)) return std::nullopt;
        const auto from = code.begin() + static_cast<std::ptrdiff_t>(function.open);
        for (code_text::RegexIterator binds(from, code.begin() + static_cast<std::ptrdiff_t>(function.close), bound_),
             end;
             binds != end; ++binds) {
            if ((*binds)[1] != made[1].str()) continue;
            const std::optional<Place> place = madeBy((*binds)[2], (*binds)[3]);
            const std::optional<std::string> at = place ? walked(place->shape, (*binds)[4]) : std::nullopt;
            const std::optional<std::string> shape = at ? walked(*at, made[2]) : std::nullopt;
            if (shape) return Place{place->record, *shape};
        }
        return std::nullopt;
    }

private:
    void readCalls() {
        std::string names = "recordToChange|listRecordToChange";
        for (const auto& [name, place] : helpers_) names += "|" + name;
        const std::string made = R"(\b()" + names + ")" + kArguments + kSubscripts;
        call_ = code_text::Regex(made);
        whole_ = code_text::Regex(R"(^\s*)" + made + R"(\s*$)");
        bound_ = code_text::Regex(R"(\b(?:RecordEntry|auto)\b\s*&{0,2}\s*(\w+)\s*[=({]\s*)" + made);
    }

    const std::map<std::string, Defined, std::less<>>& records_;
    std::map<std::string, Place, std::less<>> helpers_;
    code_text::Regex call_, whole_, bound_;
};

/// The functions and lambdas of a source that return a record's entry, each with the place of its entry: a function
/// declared to return a `RecordEntry`, or a lambda bound to a name, whose return is an entry that the makers make,
/// until no more are found.
std::map<std::string, Place, std::less<>> helpersIn(const std::string& code, EntryMakers& makers) {
    static const code_text::Regex returned(R"(\breturn\b([^;]*);)");
    static const code_text::Regex lambda(
        R"(\b(\w+)\s*=\s*\[[^\]]*\]\s*(?:\([^()]*\))?\s*(?:mutable\s*)?(?:->\s*RecordEntry\s*)?\{)");
    std::vector<code_text::Function> bodies;
    for (const code_text::Function& function : code_text::functionsIn(code)) {
        static const code_text::Regex declared(R"(\bRecordEntry\s*&?\s*(?:\w+::)*(\w+)\s*$)");
        std::smatch type;
        const size_t from = function.parameters > 200 ? function.parameters - 200 : 0;
        const std::string head = code.substr(from, function.parameters - from);
        if (std::regex_search(head, type, declared) && type[1] == function.name) bodies.push_back(function);
    }
    for (code_text::RegexIterator each(code.begin(), code.end(), lambda), end; each != end; ++each) {
        const size_t open = each->position() + each->length() - 1;
        bodies.push_back({(*each)[1], open, code_text::closing(code, open), open});
    }
    std::map<std::string, Place, std::less<>> found;
    for (size_t before = std::string::npos; before != found.size();) {
        before = found.size();
        for (const code_text::Function& body : bodies) {
            if (found.contains(body.name)) continue;
            const auto from = code.begin() + static_cast<std::ptrdiff_t>(body.open);
            for (code_text::RegexIterator value(from, code.begin() + static_cast<std::ptrdiff_t>(body.close), returned),
                 end;
                 value != end; ++value)
                if (const std::optional<Place> place = makers.placeOf((*value)[1], code, body)) {
                    found.emplace(body.name, *place);
                    makers.add(body.name, *place);
                    break;
                }
        }
    }
    return found;
}

/// Every member named by its key through a record's entry that the record's shape does not name at that place, with
/// its place and what to write: subscripts of `recordToChange(account, kBook)`, of a helper that returns such an
/// entry (`drawRecordOf(account, id)["colour"]`), of a `RecordEntry` (or `auto`) bound to either, in the function
/// that binds it, and of a function's `RecordEntry` parameter that a call of its source hands one. A helper is its own
/// source's, or where that defines none of its name, the one that another source defines.
std::vector<std::string> membersThatTheShapesDoNotName(const std::vector<code_text::Source>& sources) {
    const auto records = recordsOfTheTable(sources);
    std::vector<std::string> codes;
    std::vector<std::map<std::string, Place, std::less<>>> helpers;
    std::map<std::string, std::vector<Place>, std::less<>> everyHelper;
    for (const code_text::Source& source : sources) {
        codes.push_back(source.text.find("RecordEntry") == std::string::npos &&
                                source.text.find("ecordToChange") == std::string::npos
                            ? std::string()
                            : withTheKeysOfConstants(code_text::codeWithTextsOf(source.text)));
        EntryMakers makers(records);
        helpers.push_back(codes.back().empty() ? std::map<std::string, Place, std::less<>>()
                                               : helpersIn(codes.back(), makers));
        for (const auto& [name, place] : helpers.back()) everyHelper[name].push_back(place);
    }
    std::vector<std::string> found;
    for (size_t index = 0; index < sources.size(); ++index) {
        const code_text::Source& source = sources[index];
        const std::string& code = codes[index];
        if (code.empty()) continue;
        const std::vector<code_text::Function> functions = code_text::functionsIn(code);
        EntryMakers makers(records);
        for (const auto& [name, places] : everyHelper)
            if (places.size() == 1 && !helpers[index].contains(name) &&
                std::ranges::none_of(functions, [&](const code_text::Function& f) { return f.name == name; }))
                makers.add(name, places.front());
        for (const auto& [name, place] : helpers[index]) makers.add(name, place);
        // Walks the subscripts from the place, naming every key that the shape there does not name.
        const auto walk = [&](const Place& place, const std::string& subscripts, size_t at) {
            walked(place.shape, subscripts, [&](const std::string& key, const std::string& shape) {
                found.push_back("tools/service/" + source.relative + ":" + std::to_string(code_text::lineOf(code, at)) +
                                ": the account's " + place.record->member + " written with a member \"" + key +
                                "\" that its record's shape " + shape + " does not name: write the members that it " +
                                "names (" + namesOf(shape) +
                                "), or name the member in the record's shape in accountRecords "
                                "(tools/service/AccountRecords.cpp)");
            });
        };
        for (code_text::RegexIterator match(code.begin(), code.end(), makers.call()), end; match != end; ++match)
            if (const std::optional<Place> place = makers.madeBy((*match)[1], (*match)[2]))
                walk(*place, (*match)[3], match->position());
        for (code_text::RegexIterator match(code.begin(), code.end(), makers.bound()), end; match != end; ++match) {
            const std::optional<Place> made = makers.madeBy((*match)[2], (*match)[3]);
            const code_text::Function* function = code_text::functionAt(functions, match->position());
            if (!made || !function) continue;
            // The bound entry's own subscripts were walked above, with the call.
            const std::optional<std::string> shape = walked(made->shape, (*match)[4]);
            if (!shape) continue;
            const code_text::Regex used("\\b" + (*match)[1].str() + kSubscripts);
            const size_t from = match->position() + match->length();
            for (code_text::RegexIterator use(code.begin() + from, code.begin() + function->close, used); use != end;
                 ++use)
                walk({made->record, *shape}, (*use)[1], from + use->position());
        }
        // An entry handed to a function of the source, as `roll(prizes, record)` to `std::pair<Json, int> roll(const
        // Json& prizes, RecordEntry record)`: the parameter's subscripts in the function, from the place of what each
        // call hands it.
        static const code_text::Regex parameter(R"(\bRecordEntry\s*&{0,2}\s*(\w+)\s*$)");
        for (const code_text::Function& function : functions) {
            const std::vector<std::string> parameters = code_text::argumentsAt(code, function.parameters);
            for (size_t at = 0; at < parameters.size(); ++at) {
                std::smatch name;
                if (!std::regex_search(parameters[at], name, parameter)) continue;
                const code_text::Regex call("\\b" + function.name + R"(\s*\()");
                const code_text::Regex used("\\b" + name[1].str() + kSubscripts);
                for (code_text::RegexIterator each(code.begin(), code.end(), call), end; each != end; ++each) {
                    const size_t bracket = each->position() + each->length() - 1;
                    const code_text::Function* caller = code_text::functionAt(functions, each->position());
                    if (bracket == function.parameters || !caller) continue;
                    const std::vector<std::string> arguments = code_text::argumentsAt(code, bracket);
                    const std::optional<Place> place =
                        at < arguments.size() ? makers.placeOf(arguments[at], code, *caller) : std::nullopt;
                    if (!place) continue;
                    const auto body = code.begin() + static_cast<std::ptrdiff_t>(function.open);
                    for (code_text::RegexIterator use(body, code.begin() + static_cast<std::ptrdiff_t>(function.close),
                                                      used);
                         use != end; ++use)
                        walk(*place, (*use)[1], function.open + use->position());
                }
            }
        }
    }
    // A function handed the same place by two calls names its member once.
    std::set<std::string> once;
    std::erase_if(found, [&](const std::string& fault) { return !once.insert(fault).second; });
    return found;
}

TEST(RecordMembers, EveryMemberWrittenByItsKeyIsNamedByItsRecordsShape) {
    const std::vector<code_text::Source> sources = code_text::sourcesIn("tools/service");
    const auto records = recordsOfTheTable(sources);
    ASSERT_TRUE(records.contains("kLuckyDraw")) << "the walk reads the records' table";
    const auto draws = std::ranges::find(sources, "features/ActivityCentre.cpp", &code_text::Source::relative);
    ASSERT_NE(draws, sources.end());
    EntryMakers makers(records);
    ASSERT_TRUE(helpersIn(code_text::codeWithTextsOf(draws->text), makers).contains("drawRecordOf"))
        << "the walk reads the helpers that return an entry";
    EXPECT_THAT(membersThatTheShapesDoNotName(sources), testing::IsEmpty());
}

// A newcomer's member that the record's shape does not name, written by its key through the record's entry, an entry
// that a helper or a lambda returns, of its own source or another's, an entry bound to either or one handed to a
// function, by its text or a constant's, for one value of a field too and at a place within the record, is named with
// its line and the members to write; the members that the shape names, an object of any keys and a key that is not a
// text, pass.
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
         "    shelf[\"lit\"] = true;\n    shelf[\"colour\"] = 2;\n    return accepted();\n}\n"
         "Reply top(Call& call) {\n    shelfOf(call.account(), \"top\")[\"dust\"] = 1;\n    return accepted();\n}\n"
         "constexpr const char* kLit = \"lit\";\nconstexpr const char* kColour = \"colour\";\n"
         "Reply light(Call& call) {\n    RecordEntry shelf = shelfOf(call.account(), \"top\");\n"
         "    shelf[kLit] = true;\n    shelf[kColour] = 1;\n    RecordEntry book{recordToChange(call.account(), "
         "kBook)};\n"
         "    book[\"days\"].push_back(1);\n    book[\"dust\"] = 1;\n    return accepted();\n}"},
        {"features/Shelves.cpp",
         "RecordEntry shelfOf(Account account, const std::string& id) {\n"
         "    RecordEntry shelf = recordToChange(account, kShelves)[id];\n"
         "    if (!shelf->is_object()) shelf = Json::object();\n    return shelf;\n}\n"
         "RecordEntry bookOf(Call& call) {\n    return recordToChange(call.account(), kBook);\n}\n"
         "Reply dust(Call& call) {\n    auto&& shelf = shelfOf(call.account(), call.field(\"shelf\"));\n"
         "    if (call.field(\"colour\") == \"red\") shelf[\"colour\"] = 1;\n    shelf[\"lit\"] = true;\n"
         "    bookOf(call)[\"colours\"][\"red\"] = 1;\n    bookOf(call)[\"dust\"] = 1;\n"
         "    const auto colours = [&] { return bookOf(call)[\"colours\"]; };\n"
         "    const auto book = [&] { return bookOf(call); };\n    book()[\"colour\"] = 2;\n"
         "    colours()[\"red\"] = 1;\n    return accepted();\n}\n"
         "void paint(RecordEntry shelf, const RecordEntry& book) {\n    shelf[\"lit\"] = false;\n"
         "    shelf[\"colour\"] = 3;\n    book[\"colours\"][\"blue\"] = 1;\n    book[\"dust\"] = 2;\n}\n"
         "Reply brush(Call& call) {\n    RecordEntry book = bookOf(call);\n"
         "    paint(shelfOf(call.account(), \"low\"), book);\n    paint(shelfOf(call.account(), \"high\"), book);\n"
         "    return accepted();\n}"},
    };
    const auto named = [](const std::string& file, int line, const std::string& member, const std::string& key,
                          const std::string& shape, const std::string& names) {
        return "tools/service/features/" + file + ":" + std::to_string(line) + ": the account's " + member +
               " written with a member \"" + key + "\" that its record's shape " + shape +
               " does not name: write the members that it names (" + names +
               "), or name the member in the record's shape in accountRecords (tools/service/AccountRecords.cpp)";
    };
    const std::string book = "{days:[int],colours:{int}}", shelf = "{lit:bool,day:int}";
    EXPECT_THAT(membersThatTheShapesDoNotName(sources),
                testing::UnorderedElementsAre(named("Books.cpp", 4, "book", "colour", book, "days, colours"),
                                              named("Books.cpp", 7, "shelves", "dust", shelf, "lit, day"),
                                              named("Books.cpp", 10, "shelves", "colour", shelf, "lit, day"),
                                              named("Books.cpp", 14, "shelves", "dust", shelf, "lit, day"),
                                              named("Books.cpp", 22, "shelves", "colour", shelf, "lit, day"),
                                              named("Books.cpp", 25, "book", "dust", book, "days, colours"),
                                              named("Shelves.cpp", 11, "shelves", "colour", shelf, "lit, day"),
                                              named("Shelves.cpp", 14, "book", "dust", book, "days, colours"),
                                              named("Shelves.cpp", 17, "book", "colour", book, "days, colours"),
                                              named("Shelves.cpp", 23, "shelves", "colour", shelf, "lit, day"),
                                              named("Shelves.cpp", 25, "book", "dust", book, "days, colours")));
}

}  // namespace
