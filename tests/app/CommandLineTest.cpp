#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "support/Paths.h"

namespace {

struct Finished {
    int status;
    std::string output;
};

/// The game's program with these options, its complaints and its exit status.
Finished qvgame(const std::string& options) {
    const std::string command = (support::binaryDir() / "qvgame").string() + " --headless " + options + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Finished run{-1, ""};
    if (!pipe) return run;
    std::array<char, 512> chunk{};
    while (const size_t read = fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, SaysWhatAMistypedOptionShouldHaveBeenBeforeAnythingStarts) {
    support::TempDir folder;
    const std::string notAFolder = folder.write("saves", "a file where the data folder should be");
    const struct {
        std::string options;
        std::vector<std::string> said;
    } cases[] = {
        {"--variant nosuch", {"There is no variant nosuch", "classic", "modern", "newest", "oldest"}},
        {"--size abc", {"WIDTHxHEIGHT", "1350x600"}},
        {"--size 1350x", {"WIDTHxHEIGHT"}},
        {"--size 20x600", {"WIDTHxHEIGHT", "from 64 to 8192"}},
        {"--data " + notAFolder, {"The data folder " + notAFolder + " cannot hold the saves"}},
    };
    for (const auto& [options, said] : cases) {
        SCOPED_TRACE(options);
        const Finished run = qvgame(options + " --play /dev/null");
        EXPECT_EQ(run.status, 1);
        for (const std::string& words : said) EXPECT_THAT(run.output, testing::HasSubstr(words));
        EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("cannot read /dev/null")));
    }
}

}  // namespace
