#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "service/Routes.h"
#include "support/Paths.h"

namespace {

/// `/sign/{a,b}` as the paths it stands for; braces do not nest in the table.
std::vector<std::string> expand(const std::string& written) {
    const size_t open = written.find('{'), close = written.find('}', open);
    if (open == std::string::npos || close == std::string::npos) return {written};
    std::vector<std::string> paths;
    const std::string head = written.substr(0, open), tail = written.substr(close + 1);
    std::string choices = written.substr(open + 1, close - open - 1);
    for (size_t from = 0;;) {
        const size_t comma = choices.find(',', from);
        for (std::string& path : expand(head + choices.substr(from, comma - from) + tail)) paths.push_back(path);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return paths;
}

/// The paths that the route table of docs/services.md names in its Paths column, each in backticks; a path that
/// serves every file below it is written with the file's `NAME`.
std::set<std::string> documentedPaths() {
    std::ifstream page(support::sourceDir() / "docs/services.md");
    std::set<std::string> paths;
    bool inTable = false;
    const std::regex code("`(/[^`]*)`");
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with("| Feature | Paths |")) inTable = true;
        if (!inTable) continue;
        if (!line.starts_with('|')) break;
        const size_t first = line.find('|', 1), second = line.find('|', first + 1);
        const std::string cell = line.substr(first + 1, second - first - 1);
        for (std::sregex_iterator match(cell.begin(), cell.end(), code), end; match != end; ++match) {
            std::string path = (*match)[1];
            if (const size_t name = path.find("NAME"); name != std::string::npos) path.resize(name);
            for (const std::string& one : expand(path)) paths.insert(one);
        }
    }
    return paths;
}

// The route table of the service's page is the list of what it serves: a route added without its row, or a row left
// for a route that went, fails here, as the layer table and the scene commands' table are held by their tests.
TEST(RouteTable, NamesEveryRouteTheServiceServesAndNoOther) {
    service::Routes routes;
    service::addFeatures(routes);
    const std::vector<std::string> served = routes.paths();
    const std::set<std::string> documented = documentedPaths();
    ASSERT_GT(documented.size(), 100u) << "the table of docs/services.md was not found";
    for (const std::string& path : served)
        EXPECT_TRUE(documented.contains(path)) << path << " is served but has no row in docs/services.md";
    const std::set<std::string> servedSet(served.begin(), served.end());
    for (const std::string& path : documented)
        EXPECT_TRUE(servedSet.contains(path)) << path << " has a row in docs/services.md but is not served";
}

}  // namespace
