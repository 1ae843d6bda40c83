#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Desktop.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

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

// A player who starts the game from the desktop on a folder that it cannot write has no terminal to read why it ends:
// a game meant for a window shows him the words in a message window too, as for a folder in use, and a headless run
// only prints them.
TEST(CommandLine, AFolderThatCannotHoldTheSavesIsShownInAWindowToo) {
    support::TempDir folder;
    const std::string notAFolder = folder.write("saves", "a file where the data folder should be");
    const std::string resources = support::contentDir("classic").string();
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "in a window");
        std::vector<std::string> arguments{"qvgame", "--resources", resources, "--data", notAFolder};
        if (headless) arguments.emplace_back("--headless");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        std::vector<std::string> told;
        const auto parsed = desktop::parseOptions(static_cast<int>(argv.size()), argv.data(),
                                                  [&](const std::string& words) { told.push_back(words); });
        ASSERT_TRUE(std::holds_alternative<int>(parsed));
        EXPECT_EQ(std::get<int>(parsed), 1);
        if (headless)
            EXPECT_THAT(told, testing::IsEmpty());
        else
            EXPECT_THAT(told, testing::ElementsAre(
                                  testing::StartsWith("The data folder " + notAFolder + " cannot hold the saves: ")));
    }
}

/// Each file below a folder with its size and the time of its last write.
using FilesOf = std::map<std::string, std::pair<uintmax_t, int64_t>>;

FilesOf filesOf(const std::filesystem::path& folder) {
    FilesOf files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time().time_since_epoch().count()};
    return files;
}

class SecondGame : public support::RunningGame {
protected:
    /// What the folder holds before and after `second`, with the first game held still meanwhile: its service, which
    /// checkpoints its database once it has rested a moment, answers nothing and writes nothing, so that the files
    /// differ only where the second game wrote.
    std::pair<FilesOf, FilesOf> aroundTheSecond(const std::function<void()>& second) {
        std::pair<FilesOf, FilesOf> files;
        service().withStore([&](service::Store&) {
            files.first = filesOf(data.path());
            second();
            files.second = filesOf(data.path());
        });
        return files;
    }
};

// A second game on the folder of a game that runs says so and ends, reading and writing nothing there: the two would
// write saves and the service's data over each other's. The folder is free again once the first one ends or is killed.
TEST_F(SecondGame, OnAFolderInUseSaysSoAndLeavesItAlone) {
    play("wait 30");
    for (const char* options : {"", "--seed 1 "}) {
        Finished run{};
        const auto [before, after] = aroundTheSecond(
            [&] { run = qvgame(std::string(options) + "--data " + data.path().string() + " --play /dev/null"); });
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(run.status, 1) << options;
        EXPECT_THAT(run.output,
                    testing::HasSubstr("The game is already running with the data folder " + data.path().string()));
        EXPECT_EQ(after, before) << options;
    }
    // Another folder is no matter.
    const support::TempDir other;
    const std::string play = other.write("wait.play", "wait 10\n");
    EXPECT_EQ(qvgame("--data " + (other.path() / "data").string() + " --play " + play).status, 0);
}

// A player who starts the second game from the desktop has no terminal to read its log in: a game in a window shows him
// the same words in a message window, which a headless run, with nobody to dismiss it, never opens.
TEST_F(SecondGame, InAWindowShowsThePlayerWhatItLogs) {
    play("wait 30");
    const auto [before, after] = aroundTheSecond([&] {
        for (const bool headless : {false, true}) {
            SCOPED_TRACE(headless ? "headless" : "in a window");
            std::vector<std::string> told;
            desktop::Desktop second(desktop::Options{.data = data.path().string(), .headless = headless},
                                    [&](const std::string& words) { told.push_back(words); });
            EXPECT_FALSE(second.start());
            if (headless)
                EXPECT_THAT(told, testing::IsEmpty());
            else
                EXPECT_THAT(told, testing::ElementsAre("The game is already running with the data folder " +
                                                       data.path().string() + "; this one leaves it alone."));
        }
    });
    EXPECT_EQ(after, before);
    // The first game goes on as if nothing had happened.
    play("wait 5");
}

// A local service that cannot read its data refuses to start, and the game goes on without its online side: a game in
// a window tells the player why, which he could otherwise read only in the log; a headless run only logs it.
TEST(LocalService, ThatCannotReadItsDataTellsThePlayerInAWindow) {
    const support::TempDir data;
    std::filesystem::create_directories(data.path() / "service" / "service.db" / "in the way");
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "in a window");
        std::vector<std::string> told;
        const desktop::Desktop game(desktop::Options{.data = data.path().string(), .headless = headless},
                                    [&](const std::string& words) { told.push_back(words); });
        if (headless) {
            EXPECT_THAT(told, testing::IsEmpty());
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_THAT(told[0], testing::StartsWith("The game's local service does not start: "));
            EXPECT_THAT(told[0], testing::HasSubstr("service.db"));
        }
    }
}

}  // namespace
