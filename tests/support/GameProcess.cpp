#include "support/GameProcess.h"

#include <fmt/format.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "support/Paths.h"

namespace support {
namespace {

/// How much of the end of the program's output a failure shows.
constexpr size_t kOutputShown = 4000;

}  // namespace

GameRun runGame(std::string_view variant, const std::filesystem::path& folder, const std::string& steps,
                const std::string& serviceAddress) {
    const std::filesystem::path play = folder / "steps.play";
    std::ofstream(play) << steps << "\n";
    // A service named by the variable serves every host of the game, and the program starts none of its own.
    const std::string service = serviceAddress.empty() ? "" : fmt::format("QVGAME_API_HOST={} ", serviceAddress);
    const std::string command =
        fmt::format("{}{} --headless --seed 1 --resources {} --data {} --play {} 2>&1", service,
                    (binaryDir() / "qvgame").string(), contentDir(variant).string(), folder.string(), play.string());
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> chunk{};
    while (const size_t read = fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), read);
    const int status = pclose(pipe);
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (run.output.size() > kOutputShown) run.output.erase(0, run.output.size() - kOutputShown);
    return run;
}

}  // namespace support
