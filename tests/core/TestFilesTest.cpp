#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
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

/// Every line of the tests and their support that reaches a path that other tests share, as "file:line: text: why".
std::vector<std::string> sharedWrites() {
    const std::vector<Rule> rules = {
        {std::regex(R"re(binaryDir\(\)(?!\s*/\s*"(qvgame|qvservice|qvbake)"))re"),
         "the build folder is shared: write in support::ownPath or a TempDir, or make it once in "
         "support::sharedFolder"},
        {std::regex(R"re(temp_directory_path|mk[sd]temp|tmpnam|"/tmp/|current_path\s*\(\s*[^)\s])re"),
         "a folder of one's own choosing: use a support::TempDir or support::ownPath"},
        {std::regex(R"(sourceDir\(\).*(ofstream|writeFile|savePng|saveScreenshot|create_director|copy_file|rename|)"
                    R"(remove|permissions|resize_file))"),
         "the sources are every test's: change a copy in a TempDir"},
    };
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
        int number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            for (const Rule& rule : rules)
                if (std::regex_search(line, rule.pattern))
                    found.push_back("tests/" + relative.string() + ":" + std::to_string(number) + ": " + line + ": " +
                                    rule.why);
        }
    }
    return found;
}

TEST(TestFiles, NoTestWritesAPathThatAnotherMayWrite) {
    EXPECT_THAT(sharedWrites(), testing::IsEmpty());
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
