#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

/// The folders of src/ from the bottom up. A file may include headers of its own folder and of the folders below it;
/// docs/architecture.md says why each of the others stands where it does.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"core", 1},   {"graphics", 1}, {"data", 2},    {"state", 3},
    {"script", 4},   {"battle", 5}, {"scenes", 5},   {"screens", 6}, {"ui", 6},
    {"net", 6},      {"pay", 6},    {"update", 6},   {"app", 7},     {"unbuilt", 8},
};

/// "folder -> header" for every include of src/ that points up.
std::set<std::string> upwardIncludes() {
    const fs::path src = support::sourceDir() / "src";
    const std::regex include(R"(^\s*#\s*include\s+"(([a-z_]+)/[^"]+)\")");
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

}  // namespace
