#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string_view>

#include "bake/Baker.h"
#include "bake/ContentRanges.h"
#include "bake/scene/Layouts.h"
#include "bake/scene/Loops.h"
#include "bake/scene/SceneAssembler.h"
#include "bake/scene/Statements.h"
#include "core/DMemoryReader.h"
#include "support/Paths.h"
#include "support/Scenes.h"

namespace {

using support::assemble;
using testing::HasSubstr;

/// The parameters of the text's one command.
std::string parametersOf(const std::string& text) {
    const std::size_t frame = assemble("section").size(), codeBytes = 2;
    const std::string file = assemble(text);
    return file.substr(frame, file.size() - frame - codeBytes);
}

TEST(SceneAssembler, EveryCommandHasTheSizeThatSceneFilesGiveIt) {
    // clang-format off
    const std::map<int, std::vector<int>> codesBySize = {  // with empty texts and lists
        {0, {3, 7, 10, 12, 13, 14, 16, 28, 29, 30, 47, 66, 67, 68, 73, 81, 84, 90, 95, 97, 106, 123, 124, 125, 126, 127, 144}},
        {3, {20, 22, 23, 24, 25, 26, 105, 122}}, {4, {4, 8, 15, 17, 32, 34, 36, 40, 43, 45, 64, 86, 87, 92, 98, 111, 116}},
        {6, {9, 19, 110, 113, 118}}, {7, {18, 2 /* and the end that it claims */}}, {8, {5, 27, 52, 53, 82, 94, 100, 104, 108, 117}},
        {9, {103, 114}}, {10, {11, 35, 57, 63, 93}}, {11, {21, 96, 99}}, {12, {31, 46, 51, 59, 60, 101, 102}},
        {14, {55, 58, 76, 112, 131}}, {15, {44}}, {16, {37, 41, 42, 61, 80, 130}}, {18, {54, 56, 120}}, {20, {39, 107}},
        {22, {138}}, {24, {33, 48, 62, 72, 79, 119, 121, 128, 141}}, {26, {75, 140}}, {28, {38, 91}}, {30, {50, 85}},
        {32, {88, 132, 137, 139}}, {34, {89, 115}}, {36, {49}}, {38, {109, 134}}, {40, {83, 135}}, {42, {65, 69}},
        {44, {129, 136, 142}}, {46, {74, 143}}, {50, {6}}, {56, {78}}, {62, {133}}, {66, {77}}, {1040, {70}}, {4480, {71}}};
    // clang-format on
    std::map<int, int> sizes;
    for (const auto& [size, codes] : codesBySize)
        for (const int code : codes) sizes[code] = size;

    ASSERT_EQ(bake::commandLayouts().size(), kScriptCodeCount - 2) << "every code but the two block marks";
    EXPECT_EQ(sizes.size(), bake::commandLayouts().size()) << "the table above names a code that no command has";
    for (const bake::CommandLayout& layout : bake::commandLayouts()) {
        std::string text(layout.name);
        for (const auto& field : layout.fields)
            if (field.fallback == params::kRequired) text += fmt::format(" {}=@1", field.name);
        if (layout.entries > 0) text += " {\n}";
        // A choice needs a line to choose, empty as it may be.
        if (layout.code == ScriptCode::ShowChoice) text += " \"\"";
        const std::size_t size = parametersOf(text).size();
        const auto listed = sizes.find(static_cast<int>(layout.code));
        if (listed == sizes.end())
            ADD_FAILURE() << "code " << static_cast<int>(layout.code) << " (" << layout.name << ") takes " << size
                          << " bytes and has no size in codesBySize above";
        else
            EXPECT_EQ(size, listed->second) << text;
    }
}

TEST(SceneAssembler, TheWritersGuideListsEveryCommandUnderItsCode) {
    // Each row of the guide's command tables reads "| `name` | code |", a test's name followed by " ?".
    std::ifstream guide(support::sourceDir() / "docs/scenes.md");
    ASSERT_TRUE(guide);
    const std::regex row(R"(^\| `([a-z0-9*-]+)`( \?)? \| (\d+) \|)");
    // The unused codes stand in one sentence: "Codes 16, 30, 125 to 127 and 144 do nothing".
    const std::regex unusedSentence(R"(Codes ([0-9, to and]+) do nothing)"), number(R"((\d+)( to (\d+))?)");
    std::map<std::string, int> documented;
    std::set<int> unusedCodes;
    std::string text;
    for (std::string line; std::getline(guide, line);) {
        std::smatch match;
        if (std::regex_search(line, match, row)) documented[match[1]] = std::stoi(match[3]);
        text += line + ' ';
    }
    if (std::smatch sentence; std::regex_search(text, sentence, unusedSentence)) {
        const std::string codes = sentence[1];
        for (std::sregex_iterator it(codes.begin(), codes.end(), number), end; it != end; ++it)
            for (int code = std::stoi((*it)[1]); code <= std::stoi((*it)[3].matched ? (*it)[3] : (*it)[1]); ++code)
                unusedCodes.insert(code);
    }
    std::set<int> unusedLayouts;
    for (const bake::CommandLayout& layout : bake::commandLayouts())
        if (std::string_view(layout.name).starts_with("unused-")) unusedLayouts.insert(static_cast<int>(layout.code));
    EXPECT_EQ(unusedCodes, unusedLayouts) << "the guide's sentence on the codes that do nothing";

    for (const bake::CommandLayout& layout : bake::commandLayouts()) {
        const std::string name(layout.name);
        if (name.starts_with("unused-")) continue;
        const auto found = documented.find(name);
        if (found == documented.end()) {
            ADD_FAILURE() << "docs/scenes.md has no row for " << name;
            continue;
        }
        EXPECT_EQ(found->second, static_cast<int>(layout.code)) << name;
        documented.erase(found);
    }
    for (const auto& [name, code] : documented)
        ADD_FAILURE() << "docs/scenes.md lists " << name << ", which no command is";
}

TEST(SceneAssembler, NamesBecomeTheStoredNumbers) {
    const struct {
        const char* text;
        int offset, stored;
    } cases[] = {
        {"appear brisa-vane 7 9", 2, 1},
        {"appear 2 7 9", 12, 9},
        {"appear $3 7 9", 2, -5},
        {"appear 2 7 9", 18, 2},
        {"at ours 1 1", 2, 1025},
        {"scene story:5", 2, 9},
        {"background floor=42", 2, 2},
        {"background floor=42", 14, 1},
        {"equip 1 coat=scale-mail", 14, 3},
        {"var 10 value=$4", 16, 4},
        {"state 1 states=poison+cure", 52, 0x90},
        {"enemies {\n unit 1\n unit grask 3 4 level=-2\n}", 56 + 30, 52},
        {"enemies {\n unit 1\n}", 56 + 2, -1},
    };
    for (const auto& [text, offset, stored] : cases)
        EXPECT_EQ(bytesToShort(parametersOf(text), offset), stored) << text;
    EXPECT_EQ(parametersOf("info \"a # \\\"b\\\"\"  # remark\n  \"c\"").substr(2), std::string("a # \"b\"\nc", 10));
}

TEST(SceneAssembler, AMistakeNamesItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\njump", "test.scene:2: there is no command \"jump\""},
        {"sya 1 \"Hello\"", "test.scene:1: there is no command \"sya\"; did you mean \"say\"?"},
        {"apear 1 5 5", "did you mean \"appear\"?"},
        // Map 4 has 19 columns and 10 rows.
        {"background map=4\nenemies {\n unit 1 18 9\n unit 2 19 3\n}",
         "test.scene:4: the cell 19 3 lies outside map 4"},
        {"background map=4\nfriends {\n unit 1 3 -1\n}", "test.scene:3: the cell 3 -1 lies outside map 4"},
        {"background map=4\nplace 0 4 10", "test.scene:2: the cell 4 10 lies outside map 4"},
        {"\n\nwait speed=1", "test.scene:3: wait: there is no field \"speed\""},
        {"appear 1 5", "\"y\" is missing"},
        {"wait 70000", "70000 does not fit"},
        {"wait 1 2", "too many values"},
        {"say 1 \u201CRest now, the road can wait.\u201D", "test.scene:1: say: its quotes are curly (\u201C)"},
        {"turn 1 facing=north", "none of keep, up, right"},
        {"give excalibur", "has no \"excalibur\""},
        {"talk \"&Nobody\" \"Hello\"", "no general is called \"Nobody\""},
        {"if chance 5 {\nwait 1", "test.scene:1: this block is never closed"},
        {"}", "no block to close"},
        {"wait 1 {\n}", "only a test"},
        {"label a\nlist\ngoto a", "test.scene:3: this list has no label"},
        {"info \"open", "no closing quote"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([text = text] { assemble(text); }, testing::ThrowsMessage<bake::BakeError>(HasSubstr(message)));
    // A misspelling too far from every command is only named.
    EXPECT_THAT([] { assemble("xyzzy"); }, testing::ThrowsMessage<bake::BakeError>(testing::Not(HasSubstr("mean"))));
    // Without a map there is nothing to measure, and a stored number is taken as it stands.
    EXPECT_NO_THROW(assemble("place 0 40 40\nbackground map=4\nplace 0 @40 3\nplace 1 18 8"));
}

TEST(SceneAssembler, EveryLevelThatACommandGivesAnItemKeepsToTheItemsRow) {
    // Every field of a command that writes a level: an item's keeps to the level_max of the item's row, which is 3 for
    // the Iron Sword and the Leather Mail, with 0 for the level that suits the general; a general's keeps to
    // MAX_ACTOR_LEVEL where level-up and ability give it, and a unit's level is an offset from the battle's.
    const std::set<std::pair<std::string_view, std::string_view>> notAnItems = {
        {"level-up", "levels"}, {"battle", "level"}, {"friends", "level"}, {"enemies", "level"}};
    std::set<std::pair<std::string_view, std::string_view>> walked;
    for (const bake::CommandLayout& layout : bake::commandLayouts())
        for (const auto& field : layout.fields) {
            std::string name(field.name);
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name.find("level") == std::string::npos) continue;
            const auto items = bake::ContentRanges::itemLevelFields();
            const auto listed = std::ranges::find_if(items, [&](const bake::ItemLevelField& each) {
                return each.code == layout.code && each.level == field.name;
            });
            if (listed == items.end()) {
                EXPECT_TRUE(notAnItems.contains({layout.name, field.name}))
                    << layout.name << " " << field.name << " is neither an item's level nor a general's";
                continue;
            }
            walked.insert({layout.name, field.name});
            std::string text(layout.name);
            for (const auto& other : layout.fields)
                if (other.fallback == params::kRequired && other.name != listed->item)
                    text += fmt::format(" {}=aren-holt", other.name);
            const std::string item = listed->item == "coat" ? "leather-mail" : "iron-sword";
            const auto withLevel = [&](int level) {
                return fmt::format("{} {}={} {}={}", text, listed->item, item, field.name, level);
            };
            for (const int level : {0, 1, 3}) EXPECT_NO_THROW(assemble(withLevel(level))) << withLevel(level);
            for (const int level : {4, -1})
                EXPECT_THAT([&] { assemble(withLevel(level)); },
                            testing::ThrowsMessage<bake::BakeError>(
                                HasSubstr(fmt::format("3 for {}, or 0 for the level that suits the general, and {}={} "
                                                      "gives {} that level",
                                                      item, field.name, level, item))))
                    << withLevel(level);
        }
    EXPECT_EQ(walked.size(), bake::ContentRanges::itemLevelFields().size()) << "a field listed twice or of no command";
}

// A jump back that nothing on the way can hold up or skip runs for ever within one tick.
TEST(SceneAssembler, WarnsOfALoopThatNeverWaits) {
    const bake::SceneNames names(support::sourceDir() / "assets/sample/json");
    const auto warnings = [&](const std::string& text) {
        return bake::assembleScene(text, "test.scene", names).warnings;
    };
    const std::pair<const char*, const char*> loops[] = {
        {"purse 5\nlabel again\nvar 700 1 op=add\ngoto again",
         "test.scene:4: this goto goes back to label \"again\" "
         "on line 2 with nothing on the way that waits"},
        {"label top\nif flags on=3 {\nset-flag 4\n}\nblock {\nvar 1 2\n}\ngoto label=top", "test.scene:8:"},
        {"if var-is 1 0 {\nlabel in\nvar 1 1 op=add\n}\ngoto in", "test.scene:5:"},
        {"list\nlabel a\nwait 1\nlist\nlabel a\nnote \"x\"\ngoto a", "test.scene:7:"},
    };
    for (const auto& [text, warning] : loops)
        EXPECT_THAT(warnings(text), testing::ElementsAre(HasSubstr(warning))) << text;

    // A command that waits, a test that can skip the jump, a way out, or a jump forward.
    for (const char* text :
         {"label a\nvar 1 1 op=add\nwait 1\ngoto a", "label a\nsay aren-holt \"Again.\"\ngoto a",
          "label a\nvar 1 1 op=add\nif var-is 1 9 is=below {\ngoto a\n}",
          "label a\nvar 1 1 op=add\nvar-is 1 9 is=below\ngoto a", "label a\nif flags on=1 {\nscene story:3\n}\ngoto a",
          "label a\nset-flag 2000\ngoto a", "label a\nif ask {\n}\ngoto a", "goto b\nvar 1 1\nlabel b\nnote \"x\""})
        EXPECT_THAT(warnings(text), testing::IsEmpty()) << text;
}

// A loop through any command that its declaration calls instant runs within one tick, and one through any other may
// hold the list: the bake reads which from the declaration, so a new command cannot be left out.
TEST(SceneAssembler, WarnsOfALoopThroughEveryInstantCommand) {
    for (const bake::CommandLayout& layout : bake::commandLayouts()) {
        if (layout.isTest || layout.name == "set-flag") continue;  // a test may skip the jump; the store's flag waits
        const std::string text = fmt::format("label a\n{}\ngoto a", layout.name);
        const auto warnings = bake::loopWarnings(bake::readStatements(text, "test.scene"));
        if (layout.instant)
            EXPECT_THAT(warnings, testing::ElementsAre(HasSubstr("test.scene:3: this goto goes back to label \"a\"")))
                << layout.name;
        else
            EXPECT_THAT(warnings, testing::IsEmpty()) << layout.name;
    }
}

// The events run again after each pass that showed something, so a section that shows whenever it runs holds the
// battle in its events for ever.
TEST(SceneAssembler, WarnsOfAnEventThatShowsWhateverItHasShownBefore) {
    const bake::SceneNames names(support::sourceDir() / "assets/sample/json");
    const auto warnings = [&](const std::string& events, const char* file = "S_04.scene") {
        return bake::assembleScene("background map=1\nlist\n" + events, file, names).warnings;
    };
    const std::pair<const char*, const char*> repeating[] = {
        {"section\nflags on=310\nsay grask \"Again.\"",
         "S_04.scene:3: this section of the events shows \"say\" "
         "(S_04.scene:5) whenever its trigger passes"},
        {"section\nflags off=1\nround 2\nset-flag 2\nreveal grask", "S_04.scene:3:"},
        {"var-is 5 1\nvar 6 1\nif chance 50 {\nduel aren-holt grask\n}", "S_04.scene:3:"},
        {"section\nphase enemy\nset-flag 1 value=no\ninfo \"Their turn.\"\nsection \"won\"\nvictory\nend",
         "S_04.scene:3:"},
    };
    for (const auto& [events, warning] : repeating)
        EXPECT_THAT(warnings(events), testing::ElementsAre(HasSubstr(warning))) << events;

    // A section that sets the flag that it tests off, changes the variable that it tests, clears a flag that it tests
    // on, ends the battle, or shows nothing; the opening, and a story.
    for (const char* events :
         {"section\nflags off=1\nset-flag 1\nsay grask \"Once.\"", "flags on=2 off=3,4\nset-flag flag=4\ninfo \"x\"",
          "var-is 5 1\nvar 5 0\ntalk \"&Grask\" \"x\"", "flags on=7\nset-flag 7 value=no\nsay grask \"x\"",
          "victory\nsay grask \"No!\"\nend", "round 2\nweather 1", "list\nsay grask \"Each time.\""})
        EXPECT_THAT(warnings(events), testing::IsEmpty()) << events;
    EXPECT_THAT(bake::assembleScene("list\nlist\nsay grask \"x\"", "R_04.scene", names).warnings, testing::IsEmpty());
    EXPECT_THAT(bake::assembleScene("say grask \"x\"\nlist\nsay grask \"x\"", "S_04.scene", names).warnings,
                testing::ElementsAre(HasSubstr("S_04.scene:3:")));
}

TEST(SceneAssembler, TheBakeFailsOnWhatASceneNamesAndNothingMakes) {
    support::TempDir assets, out;
    assets.write("sample/function.txt", R"({"GamePath": "demo", "PackageName": "demo.package"})");
    assets.write("sample/json/dic_hero.json", R"([{"hid": 1, "name": "Ann"}])");
    assets.write("sample/scenes/R_00.scene", "army ann\narmy 2\nbackground picture=9\nending\n");
    EXPECT_THAT(bake::bakeAll(assets.path(), out.path()).errors,
                testing::IsSupersetOf({HasSubstr("R_00.scene:2: dic_hero.hid has no 2"),
                                       HasSubstr("R_00.scene:3: there is no file \"img/Mmap/9.jpg\"")}));
}

}  // namespace
