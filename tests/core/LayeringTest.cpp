#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CodeText.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

/// The folders of src/ from the bottom up. A file may include headers of its own folder and of the folders below it;
/// docs/architecture.md says why each of the others stands where it does.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"core", 1},    {"graphics", 1}, {"data", 2}, {"state", 3}, {"script", 4}, {"battle", 5},
    {"scenes", 5},   {"screens", 6}, {"ui", 6},       {"net", 6},  {"pay", 6},   {"update", 6}, {"app", 7},
};

/// "folder -> header" for every include of src/ that points up.
std::set<std::string> upwardIncludes() {
    const fs::path src = support::sourceDir() / "src";
    const code_text::Regex include(R"(^\s*#\s*include\s+"(([a-z_]+)/[^"]+)\")");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string folder = fs::relative(entry.path(), src).begin()->string();
        const auto from = kLayers.find(folder);
        if (from == kLayers.end()) continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const auto to = kLayers.find(match[2]);
            if (to != kLayers.end() && to->second > from->second) found.insert(folder + " -> " + match[1].str());
        }
    }
    return found;
}

std::string readFile(const fs::path& path) {
    return code_text::textOf(path);
}

/// The names in backticks of one cell of a Markdown table.
std::set<std::string> quotedNames(const std::string& cell) {
    const code_text::Regex quoted("`([^`]+)`");
    std::set<std::string> names;
    for (auto it = code_text::RegexIterator(cell.begin(), cell.end(), quoted); it != code_text::RegexIterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

/// The rows of the table of docs/architecture.md that say which folder reaches up to which: folders, reaches.
std::vector<std::pair<std::set<std::string>, std::set<std::string>>> documentedReaches() {
    std::ifstream file(support::sourceDir() / "docs/architecture.md");
    const code_text::Regex row(R"(^\|([^|]+)\|([^|]+)\|[^|]+\|\s*$)");
    std::vector<std::pair<std::set<std::string>, std::set<std::string>>> rows;
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (std::regex_match(line, match, row)) rows.emplace_back(quotedNames(match[1]), quotedNames(match[2]));
    }
    return rows;
}

std::set<std::string> allowedIncludes() {
    std::ifstream file(support::sourceDir() / "tests/core/upward_includes.txt");
    std::set<std::string> allowed;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.front() != '#') allowed.insert(line);
    return allowed;
}

TEST(Layering, NoIncludePointsUpButThoseListed) {
    const std::set<std::string> found = upwardIncludes(), allowed = allowedIncludes();
    ASSERT_FALSE(allowed.empty());
    for (const std::string& include : found)
        EXPECT_TRUE(allowed.contains(include))
            << include << " points up: move the code down, or call it from a .cpp behind a forward declaration";
    // An exception that is gone comes off the list, so that it cannot come back unseen.
    for (const std::string& include : allowed)
        EXPECT_TRUE(found.contains(include)) << include << " is listed but no longer included: remove it from the list";
}

// The layer table says why each listed reach stands: a header named whole or its folder, in the row of the folder.
TEST(Layering, TheArchitectureTableNamesEveryListedReach) {
    const auto rows = documentedReaches();
    ASSERT_FALSE(rows.empty());
    for (const std::string& include : allowedIncludes()) {
        const auto arrow = include.find(" -> ");
        ASSERT_NE(arrow, std::string::npos) << include;
        const std::string from = include.substr(0, arrow), header = include.substr(arrow + 4);
        const std::string folder = header.substr(0, header.find('/') + 1);
        const bool documented = std::ranges::any_of(rows, [&](const auto& row) {
            return row.first.contains(from) && (row.second.contains(header) || row.second.contains(folder));
        });
        EXPECT_TRUE(documented) << include << " has no row in the layer table of docs/architecture.md";
    }
}

// The order of the layers in the docs is the order that the check above holds the folders to.
TEST(Layering, TheDocsNameEveryFolderOfSrcAsALayer) {
    const std::string architecture = readFile(support::sourceDir() / "docs/architecture.md");
    const auto start = architecture.find("From the bottom up:");
    ASSERT_NE(start, std::string::npos);
    const std::string sentence = architecture.substr(start, architecture.find(". A file", start) - start);
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(support::sourceDir() / "src"))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    std::set<std::string> layered;
    for (const auto& [folder, layer] : kLayers) layered.insert(folder);
    EXPECT_EQ(quotedNames(sentence), folders);
    EXPECT_EQ(layered, folders);
}

// A class's .cpp stands beside its header, or below its folder where the glossary names it.
TEST(Layering, AClassIsWrittenInItsHeadersFolderOrBelow) {
    const fs::path src = support::sourceDir() / "src";
    const std::string glossary = readFile(support::sourceDir() / "docs/glossary.md");
    const code_text::Regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    int besideTheirHeaders = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string own = entry.path().stem().string() + ".h";
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include) || fs::path(match[1].str()).filename() != own) continue;
            const fs::path header = fs::path(match[1].str()).parent_path();
            const fs::path at = fs::relative(entry.path().parent_path(), src);
            const std::string below = fs::relative(at, header).string();
            const std::string where = fs::relative(entry.path(), src).string();
            EXPECT_FALSE(below.starts_with("..")) << where << " stands outside the folder of " << match[1];
            if (below == ".")
                ++besideTheirHeaders;
            else
                EXPECT_NE(glossary.find(own + "`"), std::string::npos)
                    << where << " stands below its header: name it in the glossary's list, or move it beside it";
            break;
        }
    }
    EXPECT_GT(besideTheirHeaders, 100);
}

}  // namespace
