#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

// An object that lives as long as the process is held one way, `engine::immortal`, which never destroys it: a static
// that takes a raw `new` is the same thing written again, and a reader has two ways to learn.
TEST(ProcessLongObjects, AreHeldThroughImmortalOnly) {
    const fs::path src = support::sourceDir() / "src";
    const std::regex rawNew(R"(\bstatic\b[^=;(]*=\s*\*?\s*new\b)");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        ++files;
        std::ifstream file(entry.path());
        int number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            EXPECT_FALSE(line.find("new") != std::string::npos && std::regex_search(line, rawNew))
                << fs::relative(entry.path(), src).string() << ":" << number << ": " << line
                << ": hold it through engine::immortal";
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
