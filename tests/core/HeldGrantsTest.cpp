#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CodeText.h"
#include "net/KeptList.h"
#include "state/GrantRecords.h"
#include "state/HeldGrants.h"

// The device keeps records of the grants that it has applied, and loses them apart from the saves: a save names the
// grants that it holds, by their kinds, so that a loaded save is never granted what it holds again. This check walks
// src/ for the device's records of applied grants, its kept lists, the settings and the files whose names say that
// they keep grants had, and every setting and file written where the game notes grants applied, and holds each to a
// row of `kGrantRecords`: a kind of grant that the saves name, or why they need none. A kind that the saves name is
// noted in the playthrough where its grants are applied.

namespace {

const GrantRecord* rowOf(std::string_view record, std::span<const GrantRecord> rows = kGrantRecords) {
    const auto row =
        std::ranges::find(rows, record, [](const GrantRecord& row) { return std::string_view(row.record); });
    return row == rows.end() ? nullptr : &*row;
}

/// What a record without its row is told to write.
std::string noRow(std::string_view record) {
    return std::string(record) +
           " has no row: give it one in kGrantRecords of src/state/GrantRecords.h, with the kind of grant under which "
           "a "
           "save names what it holds, or, where it holds no grant, why no save needs to name it";
}

/// The kinds of grant by their names, as `GrantKind` declares them, so that a new kind is known here as it is added.
std::map<std::string, GrantKind, std::less<>> grantKindsDeclared() {
    std::map<std::string, GrantKind, std::less<>> kinds;
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        const std::string code = code_text::codeOf(text);
        const size_t declared = code.find("enum class GrantKind");
        if (declared == std::string::npos) continue;
        const size_t open = code.find('{', declared);
        const std::string body = code.substr(open, code_text::closing(code, open) - open);
        const code_text::Regex kind(R"((\w+)\s*=\s*(\d+))");
        for (auto match = code_text::RegexIterator(body.begin(), body.end(), kind); match != code_text::RegexIterator();
             ++match)
            kinds.emplace((*match)[1].str(), static_cast<GrantKind>(std::stoi((*match)[2].str())));
    }
    return kinds;
}

/// A record of applied grants that the code writes, by its setting's key or its file's name, with where.
struct Written {
    std::string record;
    std::string place;  ///< "src/ui/Lanterns.cpp:12"
};

/// The text that a key or a file's name is written as at the start of `written`: a text, or, with `sources`, a
/// constant of any text's type (`constexpr const char* kKey = "..."`, `constexpr char kKey[]`, `std::string`,
/// `std::string_view`), of the file, or of another where the namespace that the code names holds it
/// (`owed_receipts::kCopyKey`); empty where it is neither.
std::string textOf(const std::string& written, const std::vector<code_text::Source>* sources,
                   const code_text::Source& in) {
    static const code_text::Regex text(R"re(^\s*"([^"]*)")re");
    static const code_text::Regex named(R"(^\s*(?:(\w+)\s*::\s*)*(k\w+)\b)");
    std::smatch found;
    if (std::regex_search(written, found, text)) return found[1];
    if (!sources || !std::regex_search(written, found, named)) return {};
    const std::string space = found[1].matched ? "namespace " + found[1].str() : "";
    const code_text::Regex constant("\\b" + found[2].str() + R"re(\s*(?:\[\s*\])?\s*(?:=|\{)\s*"([^"]*)")re");
    for (const code_text::Source* source : {&in, static_cast<const code_text::Source*>(nullptr)})
        for (const code_text::Source& other : *sources) {
            if ((source && &other != source) || other.text.find(found[2].str()) == std::string::npos ||
                (!source && !space.empty() && other.text.find(space) == std::string::npos))
                continue;
            if (std::smatch value; std::regex_search(other.text, value, constant)) return value[1];
        }
    return {};
}

/// Whether a key or a file's name says that it keeps grants had, applied, granted, received, claimed, taken, given,
/// redeemed or collected, as "washesHad" or "gifts_taken.json".
bool namesGrantsHad(const std::string& record) {
    static const code_text::Regex wordy(
        R"(^[\w.]*(?:[Hh]ad|[Aa]pplied|[Gg]ranted|[Rr]eceived|[Cc]laimed|[Tt]aken|[Gg]iven|[Rr]edeemed|[Cc]ollected)[\w.]*$)");
    return std::regex_match(record, wordy);
}

/// Whether the source applies a grant: it notes one applied (`held_grants.add`), or opens a door of the bag that
/// grants (`KQDa::getGoodsToBackpack`, `GenerateGoodsEffect`, ...), or one of the bag's own doors where a reply is
/// read.
bool appliesGrants(const std::string& code) {
    if (code.find("held_grants.add") != std::string::npos) return true;
    return std::ranges::any_of(code_text::goodsDoorsIn(code), [&](const code_text::GoodsDoor& door) {
        return !door.count || code_text::inAReplysReader(code, door.at);
    });
}

/// The functions of other sources that the code which applies a grant runs, to two calls deep: each that a call by
/// its name (`codex_tokens::keep(id)`, not a member's `tokens_.keep(id)`) runs as the graph of calls resolves it, from
/// the reader of the reply that holds the door to the bag, or the function that notes the grant applied, and from
/// those of its own file that it calls. A file's writer kept in a file of its own, beside its reader, as the recipe of
/// kept files has it, writes a record of the grants applied as surely as the reply's reader itself would.
std::vector<const code_text::Defined*> helpersWhereGrantsAreApplied(const code_text::CallGraph& graph) {
    static const code_text::Regex call(R"(\b(?:(\w+)\s*::\s*)?(\w+)\s*\()");
    std::vector<const code_text::Defined*> helpers;
    std::set<const code_text::Defined*> seen;
    for (const code_text::Source& source : graph.sources()) {
        const std::string& code = graph.codeOf(source);
        if (!appliesGrants(code)) continue;
        std::vector<size_t> applied;
        for (size_t at = code.find("held_grants.add"); at != std::string::npos;
             at = code.find("held_grants.add", at + 1))
            applied.push_back(at);
        std::set<std::string> doors;
        for (const code_text::GoodsDoor& door : code_text::goodsDoorsIn(code)) {
            doors.insert(door.name);
            if (!door.count || code_text::inAReplysReader(code, door.at)) applied.push_back(door.at);
        }
        // Each stretch of code to read, and how many calls led to it.
        struct Body {
            const code_text::Source* source;
            size_t open, close;
            int depth;
        };
        std::vector<Body> bodies;
        for (const size_t at : applied) {
            if (const size_t open = code_text::replysReaderAt(code, at); open != std::string::npos)
                bodies.push_back({&source, open, code_text::closing(code, open), 0});
            else if (const code_text::Defined* function = graph.functionAt(source, at))
                bodies.push_back({&source, function->open, function->close, 0});
        }
        while (!bodies.empty()) {
            const Body body = bodies.back();
            bodies.pop_back();
            const std::string& text = graph.codeOf(*body.source);
            for (code_text::RegexIterator match(text.begin() + body.open, text.begin() + body.close, call), end;
                 match != end; ++match) {
                const size_t at = body.open + match->position();
                const size_t before = text.find_last_not_of(" \t\n", at - 1);
                if (text[before] == '.' || text[before] == '>' || doors.contains((*match)[2].str())) continue;
                for (const code_text::Defined* callee : graph.callees((*match)[2], (*match)[1], *body.source)) {
                    if (!seen.insert(callee).second) continue;
                    if (callee->source != &source) helpers.push_back(callee);
                    if (body.depth < 2) bodies.push_back({callee->source, callee->open, callee->close, body.depth + 1});
                }
            }
        }
    }
    return helpers;
}

/// The records of applied grants that the sources write: every constant of a text's type whose text names grants
/// had (`namesGrantsHad`), and every text that a setting or a kept file is written under that names them; and every
/// setting and every file that a source which applies grants (`appliesGrants`) writes, or a function of another
/// source that it runs there (`helpersWhereGrantsAreApplied`), whatever its name: `UserDefault::set...`,
/// `ChessWriteFile`, a path of `keptFilePath`, as a plain "tokens.json" of the ids granted.
std::vector<Written> recordsOfAppliedGrants(const std::vector<code_text::Source>& sources) {
    static const code_text::Regex constant(R"(\b(?:constexpr|const)\b.*\bk\w+\s*(?:\[\s*\])?\s*(?:=|\{)\s*$)");
    static const code_text::Regex writes(R"(\b(?:UserDefault::set\w+|ChessWriteFile|keptFilePath)\s*\()");
    std::vector<Written> found;
    for (const code_text::Source& source : sources) {
        const std::string place = "src/" + source.relative + ":";
        const std::string& text = source.text;
        // Each text of the source that names grants had, where a constant's definition on its line gives it.
        for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
            const size_t close = text.find_first_of("\"\n", open + 1);
            if (close == std::string::npos || text[close] != '"') continue;
            const std::string record = text.substr(open + 1, close - open - 1);
            if (namesGrantsHad(record)) {
                const size_t line = text.rfind('\n', open) + 1;
                if (std::regex_search(text.substr(line, open - line), constant))
                    found.push_back({record, place + std::to_string(code_text::lineOf(text, open))});
            }
            open = close;
        }
        if (text.find("UserDefault::set") == std::string::npos && text.find("ChessWriteFile") == std::string::npos &&
            text.find("keptFilePath") == std::string::npos)
            continue;
        const std::string code = code_text::codeOf(text);
        const bool applies = appliesGrants(code);
        const std::string withTexts = code_text::codeWithTextsOf(text);
        for (code_text::RegexIterator match(code.begin(), code.end(), writes), end; match != end; ++match) {
            const std::vector<std::string> arguments =
                code_text::argumentsAt(code, match->position() + match->length() - 1, withTexts);
            const std::string record =
                arguments.empty() ? "" : textOf(arguments.front(), applies ? &sources : nullptr, source);
            if (record.empty() || (!applies && !namesGrantsHad(record))) continue;
            found.push_back({record, place + std::to_string(code_text::lineOf(code, match->position()))});
        }
    }
    const code_text::CallGraph graph(sources);
    for (const code_text::Defined* helper : helpersWhereGrantsAreApplied(graph)) {
        const std::string& code = graph.codeOf(*helper->source);
        const std::string& withTexts = graph.withTextsOf(*helper->source);
        for (code_text::RegexIterator match(code.begin() + helper->open, code.begin() + helper->close, writes), end;
             match != end; ++match) {
            const size_t at = helper->open + match->position();
            const std::vector<std::string> arguments =
                code_text::argumentsAt(code, at + match->length() - 1, withTexts);
            const std::string record = arguments.empty() ? "" : textOf(arguments.front(), &sources, *helper->source);
            if (!record.empty())
                found.push_back(
                    {record, "src/" + helper->source->relative + ":" + std::to_string(code_text::lineOf(code, at))});
        }
    }
    return found;
}

/// Every record of applied grants that has no row, named once with its place and what to write.
std::vector<std::string> recordsWithoutARow(const std::vector<code_text::Source>& sources,
                                            std::span<const GrantRecord> rows = kGrantRecords) {
    std::vector<std::string> faults;
    std::set<std::string> named;
    for (const Written& written : recordsOfAppliedGrants(sources))
        if (!rowOf(written.record, rows) && named.insert(written.record).second)
            faults.push_back(written.place + ": " + noRow(written.record));
    return faults;
}

TEST(HeldGrants, EveryRecordOfAppliedGrantsHasItsKindInTheSaveOrItsReason) {
    for (const KeptListName& list : kKeptLists) EXPECT_TRUE(rowOf(list.file)) << noRow(list.file);

    const std::vector<code_text::Source> sources = code_text::sourcesIn("src");
    std::set<std::string> records;
    for (const Written& written : recordsOfAppliedGrants(sources)) records.insert(written.record);
    EXPECT_THAT(records, testing::IsSupersetOf({"washesHad", "owedReceipts"}))
        << "the walk finds the settings' records";
    EXPECT_THAT(recordsWithoutARow(sources), testing::IsEmpty());

    for (const GrantRecord& row : kGrantRecords)
        EXPECT_NE(row.kind.has_value(), row.whyNotInTheSave != nullptr)
            << row.record << ": a kind that the saves name, or why they need none";
}

/// The rows that the cases below are held to, in place of the game's, so that a right row that a newcomer gives a
/// record of the same name leaves them as they are.
constexpr GrantRecord kCasesRows[] = {
    {"washesHad", GrantKind::Wash},
};

// A newcomer's record of grants had, written under a constant of any text's type, under a name of its own where the
// game notes the grants applied, or as a plain file, is named with its place and what to write; so is a plain file
// under a name that says nothing of grants, written where the game puts a reply's goods in the bag, or by a writer of
// another file that it calls there, through a helper of that file too. One with its row, a setting of another file
// that keeps no grant, a file that such a writer writes for a caller that grants nothing, and one that a member of
// another object writes, pass.
TEST(HeldGrants, ARecordOfAppliedGrantsWithoutItsRowIsNamed) {
    const std::vector<code_text::Source> sources = {
        {"ui/lanterns/Lanterns.h", "namespace lanterns {\ninline constexpr char kLitKey[] = \"lanternsLit\";\n}"},
        {"ui/lanterns/Lanterns.cpp",
         "constexpr char kHadKey[] = \"lanternsHad\";\nconst std::string kTakenKey = \"lanternsTaken\";\n"
         "void applied(const std::string& id) {\n    history->held_grants.add(GrantKind::Wash, id);\n"
         "    engine::UserDefault::setString(lanterns::kLitKey, id);\n"
         "    engine::FileUtils::writeFile(keptFilePath(\"lanterns.json\"), id);\n"
         "    engine::UserDefault::setString(\"washesHad\", id);\n}"},
        {"ui/lamps/Lamps.cpp",
         "void Lamps::close() {\n    engine::UserDefault::setBool(\"lampsShown\", true);\n"
         "    ChessWriteFile(\"lamp_gifts_collected.json\", text);\n}"},
        {"ui/tokens/TokenClaim.cpp",
         "void TokenClaim::claim() {\n    post(kClaim, [this](const ServiceReply& reply) {\n"
         "        KQDa::getGoodsToBackpack(kToken, 1, \"claim\");\n"
         "        engine::FileUtils::writeFile(keptFilePath(\"tokens.json\"), ids_);\n    });\n}"},
        {"ui/tokens/TokenShop.cpp",
         "void TokenShop::close() {\n    engine::FileUtils::writeFile(keptFilePath(\"token_shop.json\"), page_);\n"
         "    token_file::keepPage(page_);\n}"},
        {"ui/tokens/TokenBadge.cpp",
         "void TokenBadge::claim() {\n    post(kClaim, [this](const ServiceReply& reply) {\n"
         "        KQDa::getGoodsToBackpack(kBadge, 1, \"claim\");\n        token_file::keep(ids_);\n"
         "        shown_.keep(ids_);\n    });\n}"},
        {"ui/tokens/TokenFile.cpp",
         "namespace token_file {\nnamespace {\nconstexpr char kFile[] = \"badges.json\";\n}\n"
         "void keep(const std::string& ids) {\n    write(ids);\n}\n"
         "void write(const std::string& ids) {\n    engine::FileUtils::writeFile(keptFilePath(kFile), ids);\n}\n"
         "void keepPage(const std::string& page) {\n    ChessWriteFile(\"token_page.json\", page);\n}\n}"},
        {"ui/tokens/Shown.cpp",
         "void Shown::keep(const std::string& ids) {\n    ChessWriteFile(\"shown.json\", ids);\n}"},
    };
    EXPECT_THAT(recordsWithoutARow(sources, kCasesRows),
                testing::ElementsAre("src/ui/lanterns/Lanterns.cpp:1: " + noRow("lanternsHad"),
                                     "src/ui/lanterns/Lanterns.cpp:2: " + noRow("lanternsTaken"),
                                     "src/ui/lanterns/Lanterns.cpp:5: " + noRow("lanternsLit"),
                                     "src/ui/lanterns/Lanterns.cpp:6: " + noRow("lanterns.json"),
                                     "src/ui/lamps/Lamps.cpp:3: " + noRow("lamp_gifts_collected.json"),
                                     "src/ui/tokens/TokenClaim.cpp:4: " + noRow("tokens.json"),
                                     "src/ui/tokens/TokenFile.cpp:9: " + noRow("badges.json")));
    // The game's own rows, whatever they hold, leave the cases as they are: a row given to every record of them
    // quiets them all.
    std::vector<GrantRecord> all(std::begin(kCasesRows), std::end(kCasesRows));
    for (const char* record : {"lanternsHad", "lanternsTaken", "lanternsLit", "lanterns.json",
                               "lamp_gifts_collected.json", "tokens.json", "badges.json"})
        all.push_back({record, GrantKind::Wash});
    EXPECT_THAT(recordsWithoutARow(sources, all), testing::IsEmpty());
}

TEST(HeldGrants, EveryKindThatTheSavesNameIsNotedWhereItsGrantsAreApplied) {
    std::set<int> noted;
    const code_text::Regex note(R"(held_grants\.add\(\s*GrantKind::(\w+))");
    const auto kinds = grantKindsDeclared();
    ASSERT_TRUE(kinds.contains("Receipt") && kinds.contains("Wash"))
        << "the walk finds the kinds that GrantKind declares";
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        const std::string code = code_text::codeOf(text);
        for (auto match = code_text::RegexIterator(code.begin(), code.end(), note); match != code_text::RegexIterator();
             ++match)
            if (const auto kind = kinds.find((*match)[1].str()); kind != kinds.end())
                noted.insert(static_cast<int>(kind->second));
    }
    for (const GrantRecord& row : kGrantRecords) {
        if (!row.kind) continue;
        EXPECT_TRUE(noted.contains(static_cast<int>(*row.kind)))
            << row.record
            << " is never noted: write held_grants.add(GrantKind::<its kind>, id) where the game applies its grants";
        // Its word that a grant is had goes only for what a save holds, which it hears of as each save is written.
        EXPECT_TRUE(written_grants::heard(*row.kind)) << row.record << " hears of no save";
    }
}

TEST(HeldGrants, APlaythroughHoldsEachGrantOnceAndTheLatestAtMost) {
    HeldGrants held;
    held.add(GrantKind::Receipt, "a");
    held.add(GrantKind::Receipt, "a");
    held.add(GrantKind::Wash, "a");
    held.add(GrantKind::Receipt, "");
    held.add(GrantKind::Receipt, std::string(HeldGrant::kIdBytes + 1, 'x'));
    EXPECT_EQ(held.all().size(), 2u) << "once by kind and id; no empty id, none wider than a save keeps";
    EXPECT_TRUE(held.holds(GrantKind::Wash, "a"));
    EXPECT_FALSE(held.holds(GrantKind::Wash, "b"));

    for (size_t n = 0; n < HeldGrants::kMostKept; ++n) held.add(GrantKind::Receipt, std::to_string(n));
    EXPECT_EQ(held.all().size(), HeldGrants::kMostKept);
    EXPECT_FALSE(held.holds(GrantKind::Receipt, "a")) << "the oldest leaves first";
    EXPECT_TRUE(held.holds(GrantKind::Receipt, std::to_string(HeldGrants::kMostKept - 1)));
}

}  // namespace
