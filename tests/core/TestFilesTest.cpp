#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Paths.h"

// CTest runs every test in a process of its own, many at once, so a file that two tests write is a race that fails
// one of them now and then. Each test writes in its own folders only: a `TempDir`, the game's data folder (one of
// those), or `support::ownPath`, which is also its working folder; what many share is made once under a lock by
// `support::sharedFolder`. Only the support layer names the build folder, the system's temporary folder or a working
// folder of its own choosing; a test names the build folder only for the programs that it runs.

namespace {

namespace fs = std::filesystem;

/// What a line of a test may not do, and why.
struct Rule {
    std::regex pattern;
    const char* why;
};

/// The folders that every test reads and none may write: the sources and the baked content beside the build.
const std::regex kSharedFolder(R"(\b(sourceDir|contentDir)\s*\()");
constexpr const char* kSharedFolderWhy =
    "the sources and the baked content are every test's: change a copy in a TempDir";

/// The calls that write a path, and which of their arguments it is.
struct Write {
    std::regex call;
    size_t destination;
};
const Write kWrites[] = {
    {std::regex(R"(\b(ofstream|fstream)\s*\w*\s*\()"), 0},
    {std::regex(R"(\b(writeFile|savePng|saveScreenshot|create_directories|create_directory|remove_all|remove|)"
                R"(permissions|resize_file|last_write_time)\s*\()"),
     0},
    {std::regex(R"(\b(copy_file|copy|rename|create_symlink|create_hard_link)\s*\()"), 1},
};

/// The arguments of the call whose opening parenthesis ends at `open`, as far as the line holds them.
std::vector<std::string> argumentsFrom(const std::string& line, size_t open) {
    std::vector<std::string> arguments(1);
    for (int depth = 0; open < line.size(); ++open) {
        const char c = line[open];
        if (c == ')' && depth == 0) break;
        depth += (c == '(' || c == '{' || c == '[') - (c == ')' || c == '}' || c == ']');
        if (c == ',' && depth == 0)
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    return arguments;
}

/// Whether the line writes into a shared folder: named there, or by a name that the file bound to one of them.
bool writesSharedFolder(const std::string& line, const std::set<std::string>& boundNames) {
    for (const Write& write : kWrites)
        for (std::sregex_iterator call(line.begin(), line.end(), write.call), end; call != end; ++call) {
            const std::vector<std::string> arguments =
                argumentsFrom(line, static_cast<size_t>(call->position() + call->length()));
            if (write.destination >= arguments.size()) continue;
            const std::string& destination = arguments[write.destination];
            if (std::regex_search(destination, kSharedFolder)) return true;
            std::smatch first;
            if (std::regex_search(destination, first, std::regex(R"(^\s*(\w+))")) && boundNames.contains(first[1]))
                return true;
        }
    return false;
}

/// Every line of a test's text that reaches a path that other tests share, as "line: text: why".
std::vector<std::string> sharedWritesIn(const std::string& text) {
    const std::vector<Rule> rules = {
        {std::regex(R"re(binaryDir\(\)(?!\s*/\s*"(qvgame|qvservice|qvbake)"))re"),
         "the build folder is shared: write in support::ownPath or a TempDir, or make it once in "
         "support::sharedFolder"},
        {std::regex(R"re(temp_directory_path|mk[sd]temp|tmpnam|"/tmp/|current_path\s*\(\s*[^)\s])re"),
         "a folder of one's own choosing: use a support::TempDir or support::ownPath"},
    };
    // A path bound once to a shared folder, as "const fs::path sample = support::contentDir();", is that folder.
    const std::regex binding(R"((\w+)\s*[=({]\s*(support::)?(sourceDir|contentDir)\s*\()");
    std::set<std::string> boundNames;
    std::vector<std::string> found;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        for (std::sregex_iterator bound(line.begin(), line.end(), binding), end; bound != end; ++bound)
            boundNames.insert((*bound)[1]);
        for (const Rule& rule : rules)
            if (std::regex_search(line, rule.pattern))
                found.push_back(std::to_string(number) + ": " + line + ": " + rule.why);
        if (writesSharedFolder(line, boundNames))
            found.push_back(std::to_string(number) + ": " + line + ": " + kSharedFolderWhy);
    }
    return found;
}

/// Every line of the tests and their support that reaches a path that other tests share, as "file:line: text: why".
std::vector<std::string> sharedWrites() {
    // These make the folders that the rules name, and this file names the rules.
    const std::vector<fs::path> makers = {"support/Paths.h", "support/Paths.cpp", "support/TempDir.cpp",
                                          "support/TestFiles.cpp", "core/TestFilesTest.cpp"};
    const fs::path tests = support::sourceDir() / "tests";
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(tests)) {
        const fs::path relative = fs::relative(entry.path(), tests);
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        if (std::ranges::find(makers, relative) != makers.end()) continue;
        std::ifstream file(entry.path());
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        for (const std::string& line : sharedWritesIn(text)) found.push_back("tests/" + relative.string() + ":" + line);
    }
    return found;
}

TEST(TestFiles, NoTestWritesAPathThatAnotherMayWrite) {
    EXPECT_THAT(sharedWrites(), testing::IsEmpty());
}

// Each folder that every test shares is known, the baked content as well as the build folder and the sources: a write
// into one is found whether the line names the folder or a path that the file bound to it, and a copy out of it into a
// test's own folder is none.
TEST(TestFiles, AWriteIntoAnyFolderThatEveryTestSharesIsFound) {
    const struct {
        const char* line;
        bool found;
    } cases[] = {
        {R"(std::ofstream(support::binaryDir() / "x.txt") << 1;)", true},
        {R"(std::ofstream(support::contentDir() / "GameResources/function.txt") << "{}";)", true},
        {R"(fs::copy_file(patch, support::contentDir("modern") / "GameResources" / "x.json");)", true},
        {R"(fs::remove_all(support::contentDir("classic") / "GameResources");)", true},
        {"const fs::path variant = support::contentDir();\nstd::ofstream stream(variant / \"x\");", true},
        {"const fs::path sources = support::sourceDir() / \"assets\";\nfs::rename(old, sources / \"x\");", true},
        {R"(fs::copy_file(support::contentDir() / "GameResources/function.txt", folder.path() / "function.txt");)",
         false},
        {"const fs::path variant = support::contentDir();\nfs::copy(variant / \"GameResources\", folder.path());",
         false},
        {R"(const std::string text = readFile(support::contentDir() / "GameResources/function.txt");)", false},
        {R"(fs::path program = support::binaryDir() / "qvservice";)", false},
    };
    for (const auto& [line, found] : cases) EXPECT_EQ(sharedWritesIn(line).empty(), !found) << line;
}

class OwnFolders : public testing::TestWithParam<int> {};

// A parameterized test's name holds slashes, and each of its cases has a folder of its own all the same.
TEST_P(OwnFolders, AreEachTestsWorkingFolder) {
    EXPECT_EQ(fs::current_path(), support::ownPath());
    EXPECT_EQ(support::ownPath().filename(), "Both-OwnFolders.AreEachTestsWorkingFolder-" + std::to_string(GetParam()));
    EXPECT_EQ(support::ownPath("a.png").parent_path(), support::ownPath());
}

INSTANTIATE_TEST_SUITE_P(Both, OwnFolders, testing::Values(0, 1));

}  // namespace
