#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "state/save/SaveVersion.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

/// A row that a reader must scroll through is a paragraph in the wrong place: split it into rows of one topic each.
constexpr size_t kLongestTableRow = 500;

TEST(Docs, TableRowsStayShortEnoughToRead) {
    int rows = 0;
    for (const auto& entry : fs::directory_iterator(support::sourceDir() / "docs")) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream file(entry.path());
        int number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            if (!line.starts_with('|')) continue;
            ++rows;
            EXPECT_LE(line.size(), kLongestTableRow) << entry.path().filename().string() << ":" << number;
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

}  // namespace
