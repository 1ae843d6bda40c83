#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "state/save/SaveVersion.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

/// A row that a reader must scroll through is a paragraph in the wrong place: split it into rows of one topic each.
constexpr size_t kLongestTableRow = 500;
/// Prose is wrapped near 120 characters; a line far past that is a list written out in one breath.
constexpr size_t kLongestProseLine = 200;

/// Every page of docs/ and the README.
std::vector<fs::path> pages() {
    std::vector<fs::path> found{support::sourceDir() / "README.md"};
    for (const auto& entry : fs::directory_iterator(support::sourceDir() / "docs"))
        if (entry.path().extension() == ".md") found.push_back(entry.path());
    return found;
}

TEST(Docs, TableRowsAndProseLinesStayShortEnoughToRead) {
    int rows = 0;
    for (const fs::path& page : pages()) {
        std::ifstream file(page);
        int number = 0;
        bool inCode = false;
        for (std::string line; std::getline(file, line);) {
            ++number;
            if (line.starts_with("```")) inCode = !inCode;
            const std::string where = page.filename().string() + ":" + std::to_string(number);
            if (line.starts_with('|')) {
                ++rows;
                EXPECT_LE(line.size(), kLongestTableRow) << where << " is a table row too long to read";
            } else if (!inCode) {
                EXPECT_LE(line.size(), kLongestProseLine) << where << " is a line too long to read: wrap it";
            }
        }
    }
    EXPECT_GT(rows, 100);
}

// The page of the save format names the version that the game writes.
TEST(Docs, TheSaveFormatNamesTheCurrentVersion) {
    std::ifstream file(support::sourceDir() / "docs/saves.md");
    const std::string page{std::istreambuf_iterator<char>(file), {}};
    EXPECT_THAT(page, testing::HasSubstr(fmt::format("`SaveVersion::Current` is {};", SaveVersion::Current)));
}

// Every version that SaveVersion.h names has its row in the version table of the save format's page.
TEST(Docs, TheSaveFormatNamesEveryVersionThatChangesTheLayout) {
    std::ifstream header(support::sourceDir() / "src/state/save/SaveVersion.h");
    std::ifstream file(support::sourceDir() / "docs/saves.md");
    const std::string page{std::istreambuf_iterator<char>(file), {}};
    const std::regex constant(R"(inline constexpr int (\w+) = (\d+);)");
    int constants = 0;
    for (std::string line; std::getline(header, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, constant) || match[1] == "Current") continue;
        ++constants;
        const bool named = page.find(fmt::format("`{}`", match[1].str())) != std::string::npos;
        EXPECT_TRUE(named && page.find(match[2].str()) != std::string::npos)
            << match[1] << " (" << match[2] << ") has no row in the version table of docs/saves.md";
    }
    EXPECT_GT(constants, 20);
}

}  // namespace
