#include <gmock/gmock.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CodeText.h"
#include "support/Paths.h"

// The recipes of docs/architecture.md name every file that a change of their kind touches. Where the code keeps a list
// of every member of a kind, every scene command or every endpoint, a new member goes into that list too: such a list
// is found here by what it holds, so that one added later is held to its recipe as well.

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Each recipe's text, by its title: "Add a scene command" of the code's recipes in docs/architecture.md, "Adding a
/// general" of the author's in docs/content.md.
std::map<std::string, std::string> recipes() {
    const std::string page = readFile(support::sourceDir() / "docs/architecture.md");
    const std::size_t begin = page.find("## Recipes"), end = page.find("\n## ", begin + 1);
    const std::string section = page.substr(begin, end - begin);
    const code_text::Regex title(R"(\*\*(Add [^*.]+)\.?\*\*)");
    std::map<std::string, std::string> found;
    for (code_text::RegexIterator match(section.begin(), section.end(), title), last; match != last; ++match) {
        const std::size_t from = match->position(), next = section.find("\n**Add ", from + 1);
        found[(*match)[1]] = section.substr(from, next == std::string::npos ? std::string::npos : next - from);
    }
    const std::string content = readFile(support::sourceDir() / "docs/content.md");
    for (std::size_t at = content.find("\n## Adding "); at != std::string::npos;
         at = content.find("\n## Adding ", at + 1)) {
        const std::size_t title = at + 4, line = content.find('\n', title), next = content.find("\n## ", line);
        found[content.substr(title, line - title)] =
            content.substr(line, next == std::string::npos ? next : next - line);
    }
    return found;
}

/// The names in backticks of a text that stand for files or folders of the checkout.
std::vector<std::string> namedFiles(const std::string& text) {
    const code_text::Regex quoted("`([^`\\s]+)`"), file(R"(^[\w./-]+(\.(cpp|h|md|xml|play|json|txt|sh)|/)$)");
    std::vector<std::string> names;
    for (code_text::RegexIterator match(text.begin(), text.end(), quoted), end; match != end; ++match)
        if (const std::string name = (*match)[1]; std::regex_match(name, file)) names.push_back(name);
    return names;
}

/// The files of the checkout's code and pages, by their path from its root.
std::vector<fs::path> checkoutFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"src", "tests", "tools", "desktop", "bench", "docs", "assets"})
        for (const auto& entry : fs::recursive_directory_iterator(support::sourceDir() / folder))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), support::sourceDir()));
    return files;
}

/// The names of files that the sources of the game write as texts, as the kept files' "activity_orders.json".
const std::set<std::string>& keptFileNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> found;
        const code_text::Regex text(R"re("([\w.-]+\.(json|dat|plist|info|txt))")re");
        for (const auto& entry : fs::recursive_directory_iterator(support::sourceDir() / "src")) {
            if (!entry.is_regular_file()) continue;
            const std::string source = readFile(entry.path());
            for (code_text::RegexIterator match(source.begin(), source.end(), text), end; match != end; ++match)
                found.insert((*match)[1]);
        }
        return found;
    }();
    return names;
}

TEST(Recipes, EveryFileThatTheyNameIsThere) {
    const std::vector<fs::path> files = checkoutFiles();
    const auto recipesFound = recipes();
    ASSERT_GE(recipesFound.size(), 5u) << "the recipes of docs/architecture.md were not found";
    for (const auto& [title, text] : recipesFound) {
        // An author's recipe names the files that he makes, and those of the baked game.
        if (title.starts_with("Adding ")) continue;
        for (const std::string& name : namedFiles(text)) {
            // "layouts/<feature>/Name.xml" stands for any file there.
            if (fs::path(name).stem() == "Name") continue;
            // A name is a path from the root, or the end of one: "support/Scenes.h" is tests/support/Scenes.h.
            const bool there = std::ranges::any_of(files, [&](const fs::path& file) {
                const std::string path = file.string();
                return path == name || path.ends_with("/" + name) || (name.ends_with('/') && path.starts_with(name));
            });
            // A bare name may be a file that the game keeps in its own folder, which its source names.
            if (!there && name.find('/') == std::string::npos && keptFileNames().contains(name)) continue;
            EXPECT_TRUE(there) << title << ": " << name;
        }
    }
}

// A test that a recipe names, `Suite.Name`, is there: the step that tells the reader which check holds his change
// points at one that runs.
TEST(Recipes, EveryTestThatTheyNameIsThere) {
    std::set<std::string> tests;
    const code_text::Regex test(R"(\bTEST(?:_F|_P)?\(\s*(\w+),\s*(\w+)\))");
    for (const fs::path& file : checkoutFiles()) {
        if (!file.string().starts_with("tests/") || file.extension() != ".cpp") continue;
        const std::string text = readFile(support::sourceDir() / file);
        for (code_text::RegexIterator match(text.begin(), text.end(), test), end; match != end; ++match)
            tests.insert((*match)[1].str() + "." + (*match)[2].str());
    }
    const code_text::Regex named("`([A-Z]\\w+\\.[A-Z]\\w+)`");
    int found = 0;
    for (const auto& [title, text] : recipes())
        for (code_text::RegexIterator match(text.begin(), text.end(), named), end; match != end; ++match) {
            ++found;
            EXPECT_TRUE(tests.contains((*match)[1])) << title << ": " << (*match)[1];
        }
    EXPECT_GE(found, 8) << "the tests that the recipes name were not found";
    // The recipes that the checks of requests send their reader to (tests/core/RequestsTest.cpp).
    for (const char* sentTo : {"Add a grant road", "Add a request that may be refused", "Add a kept file"})
        EXPECT_TRUE(recipes().contains(sentTo)) << sentTo;
}

// A model to copy is a test of the kind that the recipe asks for: each of its tests stands on that fixture.
TEST(Recipes, EachModelToCopyIsATestOfItsKind) {
    const std::map<std::string, std::string> fixtures = {
        {"Add a service route and the game's call", "ServiceFixture"},
        {"Add a screen", "RunningGame"},
    };
    const std::vector<fs::path> files = checkoutFiles();
    const code_text::Regex copy(R"(copy `([^`]+)`)"), test(R"(^TEST(_F|_P)?\((\w+),)"),
        fixture(R"(\b(\w+) = support::(\w+);|class (\w+) : public support::(\w+))");
    for (const auto& [title, base] : fixtures) {
        const std::string recipe = recipes().at(title);
        std::smatch model;
        ASSERT_TRUE(std::regex_search(recipe, model, copy)) << title << " names no model to copy";
        const auto file = std::ranges::find_if(files, [&](const fs::path& each) {
            return each.string() == model[1].str() || each.string().ends_with("/" + model[1].str());
        });
        ASSERT_NE(file, files.end()) << model[1];
        std::set<std::string> onTheFixture{base};
        std::set<std::string> suites;
        std::ifstream lines(support::sourceDir() / *file);
        for (std::string line; std::getline(lines, line);) {
            if (std::smatch found; std::regex_search(line, found, fixture)) {
                const bool isUsing = found[1].matched;
                if ((isUsing ? found[2] : found[4]) == base) onTheFixture.insert(isUsing ? found[1] : found[3]);
            }
            if (std::smatch found; std::regex_search(line, found, test)) suites.insert(found[2]);
        }
        EXPECT_FALSE(suites.empty()) << *file;
        for (const std::string& suite : suites)
            EXPECT_TRUE(onTheFixture.contains(suite)) << title << ": the model " << file->string() << " has tests of "
                                                      << suite << ", which is not on support::" << base;
    }
}

/// Every word of `pattern`'s first group in a file.
std::vector<std::string> allOf(const fs::path& file, const char* pattern) {
    const std::string text = readFile(support::sourceDir() / file);
    const code_text::Regex found(pattern);
    std::vector<std::string> words;
    for (code_text::RegexIterator match(text.begin(), text.end(), found), end; match != end; ++match)
        words.push_back((*match)[1]);
    return words;
}

/// A kind of change, and the forms in which the code names each of its members: a file that holds every member in
/// one of the forms is a list that a new member joins. A form of bare numbers counts in a file that names `context`.
struct Form {
    std::vector<std::string> members;
    const char* context = nullptr;
};
struct Kind {
    const char* recipe;
    std::vector<Form> forms;
};

/// The words of a text, as names, paths and command names are written: "set-flag", "reveal*", "/getGoods_new".
std::set<std::string> wordsOf(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    for (const char c : text + ' ') {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '*' || c == '/') {
            word += c;
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

/// The name of the table in a file that holds the most of `members` on one line, as "codesBySize" of
/// "const std::map<int, std::vector<int>> codesBySize = {".
std::string tableName(const std::string& text, const std::vector<std::string>& members) {
    const std::set<std::string> wanted(members.begin(), members.end());
    std::size_t densest = 0, most = 0;
    for (std::size_t line = 0; line < text.size();) {
        const std::size_t end = std::min(text.find('\n', line), text.size());
        const std::set<std::string> words = wordsOf(text.substr(line, end - line));
        const auto held = std::ranges::count_if(words, [&](const std::string& word) { return wanted.contains(word); });
        if (static_cast<std::size_t>(held) > most) {
            most = held;
            densest = end;
        }
        line = end + 1;
    }
    const std::string before = text.substr(0, densest);
    const code_text::Regex declared(R"((\w+)(\[\])?\s*=\s*\{)");
    std::string name;
    for (code_text::RegexIterator match(before.begin(), before.end(), declared), end; match != end; ++match)
        name = (*match)[1];
    return name;
}

// A list of every scene command or every endpoint that a recipe leaves out is a step that its reader misses: the
// change then fails a test minutes later, or, where no test holds the list, in a player's hands. A list in a test is
// named by its table, since the test's file is also named as a check that needs no edit.
TEST(Recipes, EachNamesEveryListThatAChangeOfItsKindJoins) {
    const std::vector<std::string> numbers = allOf("src/script/format/ScriptCode.h", R"(\w+ = (\d+),)");
    const auto namesIn = [](const char* table, const char* column) {
        std::vector<std::string> names;
        for (const auto& row : nlohmann::json::parse(readFile(support::sourceDir() / "assets/sample/json" / table)))
            if (row.is_object() && row.contains(column) && row[column].is_string()) names.push_back(row[column]);
        return names;
    };
    const Kind kinds[] = {
        {"Add a scene command",
         {{allOf("src/script/format/CommandLayouts.h", R"re(row\(ScriptCode::\w+, "([^"]+)")re")},
          {allOf("src/script/format/CommandLayouts.h", R"(row\(ScriptCode::(\w+),)")},
          {std::vector<std::string>(numbers.begin() + 2, numbers.end()), "ScriptCode"}}},
        {"Add a service route and the game's call",
         {{allOf("src/data/Endpoint.h", R"(\n    (\w+) = \d+,)")},
          {allOf("src/data/EndpointPaths.h", R"re(\{Endpoint::\w+, "(/[^"]+)", Request::)re")}}},
        {"Adding a general", {{namesIn("dic_hero.json", "name")}}},
        {"Adding a chapter", {{namesIn("dic_gk.json", "gkname")}}},
    };
    const auto all = recipes();
    const code_text::Regex codeFile(R"(\.(cpp|h|md)$)");
    std::vector<std::pair<fs::path, std::string>> texts;
    for (const fs::path& file : checkoutFiles())
        if (!file.string().starts_with("assets/") && std::regex_search(file.string(), codeFile))
            texts.emplace_back(file, readFile(support::sourceDir() / file));
    for (const Kind& kind : kinds) {
        ASSERT_TRUE(all.contains(kind.recipe)) << kind.recipe;
        for (const Form& form : kind.forms)
            ASSERT_GT(form.members.size(), 5u) << kind.recipe << ": its members were not found";
    }
    // Each file's words are read once, for every kind.
    std::vector<int> lists(std::size(kinds));
    for (const auto& [file, text] : texts) {
        const std::set<std::string> words = wordsOf(text);
        for (size_t each = 0; each < std::size(kinds); ++each) {
            const Kind& kind = kinds[each];
            const std::string& recipe = all.at(kind.recipe);
            for (const Form& form : kind.forms) {
                if (form.context && !words.contains(form.context)) continue;
                // A name of words, such as a general's, stands in the text as it is written.
                const auto held = std::ranges::count_if(form.members, [&](const std::string& m) {
                    return m.find(' ') == std::string::npos ? words.contains(m) : text.find(m) != std::string::npos;
                });
                if (held * 10 < std::ssize(form.members) * 9) continue;
                ++lists[each];
                const bool inATest = file.string().starts_with("tests/");
                const std::string name = inATest ? tableName(text, form.members) : file.filename().string();
                ASSERT_FALSE(name.empty()) << file.string() << " holds every member of its kind in no table";
                EXPECT_TRUE(recipe.find("`" + name) != std::string::npos ||
                            recipe.find("`" + file.string()) != std::string::npos)
                    << kind.recipe << " leaves out " << file.string() << (inATest ? ", its table " + name : "");
                break;
            }
        }
    }
    for (size_t each = 0; each < std::size(kinds); ++each)
        EXPECT_GE(lists[each], 1) << kinds[each].recipe << ": no list of its kind was found";
}

}  // namespace
