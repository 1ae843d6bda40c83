#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "net/KeptList.h"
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

/// The files of the kept lists that the page leaves out, where it names the kept lists (the sentence that names
/// `src/net/KeptList.h`) and where it names the files plain in every edition, with what to write.
std::vector<std::string> keptListsLeftOut(const std::string& page, std::span<const KeptListName> lists) {
    const size_t named = page.find("(`src/net/KeptList.h`)");
    const size_t listsFrom = page.rfind(". ", named), plainFrom = page.find("Plain in every edition:");
    const std::string listed = named == std::string::npos || listsFrom == std::string::npos
                                   ? std::string()
                                   : page.substr(listsFrom, named - listsFrom);
    const std::string plain = plainFrom == std::string::npos
                                  ? std::string()
                                  : page.substr(plainFrom, page.find("\n\n", plainFrom) - plainFrom);
    std::vector<std::string> found;
    for (const KeptListName& list : lists) {
        const std::string file = fmt::format("`{}`", list.file);
        if (listed.find(file) == std::string::npos)
            found.push_back(file + ": name it among the kept lists of docs/saves.md, before (`src/net/KeptList.h`)");
        if (plain.find(file) == std::string::npos)
            found.push_back(file + ": name it among the files plain in every edition of docs/saves.md");
    }
    return found;
}

// Every kept list of the register has its file on the page of the kept files, as a kept list and as a file plain in
// every edition; a newcomer's list that the page leaves out is named.
TEST(Docs, TheSavesPageNamesEveryKeptList) {
    std::ifstream file(support::sourceDir() / "docs/saves.md");
    const std::string page{std::istreambuf_iterator<char>(file), {}};
    EXPECT_THAT(keptListsLeftOut(page, kKeptLists), testing::IsEmpty());
    const KeptListName lanterns[] = {{KeptListId::Count, "lantern_claims.json", "lantern_claims_damaged"}};
    EXPECT_THAT(keptListsLeftOut(page, lanterns),
                testing::ElementsAre(testing::StartsWith("`lantern_claims.json`: name it among the kept lists"),
                                     testing::StartsWith("`lantern_claims.json`: name it among the files plain")));
}

}  // namespace
