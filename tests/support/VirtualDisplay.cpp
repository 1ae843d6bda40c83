#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace support {
namespace {

/// What a command prints, run with the display named; nothing where it failed.
std::optional<std::string> printed(const std::string& display, const std::string& command) {
    FILE* pipe = popen(fmt::format("DISPLAY={} {} 2>/dev/null", display, command).c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    std::array<char, 256> chunk{};
    while (const size_t read = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), read);
    if (pclose(pipe) != 0) return std::nullopt;
    return output;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
    // The server writes its number once it listens: a number chosen here could be taken by another run between the
    // choice and the start.
    int told[2];
    if (pipe(told) != 0) return;
    std::vector<std::string> words{"Xvfb",      "-displayfd", std::to_string(told[1]),
                                   "-screen",   "0",          fmt::format("{}x{}x24", width, height),
                                   "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, told[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(told[1]);
    // Read until its line ends, or until the server ends without one, which closes the pipe.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(told[0], &c, 1) == 1 && c != '\n') number += c;
    close(told[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

bool VirtualDisplay::click(int x, int y, int times, int delayMs) const {
    if (name_.empty()) return false;
    const std::optional<std::string> found = printed(name_, "xdotool search --sync --onlyvisible --name .");
    const std::string window = found ? found->substr(0, found->find('\n')) : std::string();
    if (window.empty()) return false;
    return printed(name_, fmt::format("xdotool mousemove --window {} {} {} click --repeat {} --delay {} 1", window, x,
                                      y, times, delayMs))
        .has_value();
}

}  // namespace support
