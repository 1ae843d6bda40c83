#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "service/Config.h"

namespace support {

/// What a start of the game as its own program left: whether it ended well, every step of its play having held, and
/// the end of what it wrote, for the test's message.
struct GameRun {
    bool passed = false;
    std::string output;
};

/// Starts the game as a player starts it again, its own program, headless and seeded, on the baked `variant` and the
/// data folder `folder`, whose "service" its own local service keeps, or against the service at `serviceAddress`, a
/// test's, which then keeps it; it plays `steps`, written into the folder as "steps.play", and ends.
GameRun runGame(std::string_view variant, const std::filesystem::path& folder, const std::string& steps,
                const std::string& serviceAddress = {});

/// The seconds of the clock of a seeded run at its start: noon of 2 June 2025.
inline constexpr int64_t kSeededStart = 1'748'865'600;

/// A service of the test's for such starts of the game, which keeps its store in the "service" of the data folder
/// `folder`, as the program's own would, on the baked `variant`; its clock starts where a seeded run's does, and goes
/// as the test's time goes.
service::Config serviceOfRunsOn(const std::filesystem::path& folder, std::string_view variant);

/// The words of a key of the strings table, as the baked `variant` has them, for a test whose game is a process of its
/// own.
std::string bakedWords(std::string_view variant, const std::string& key);

/// The game started as `runGame` starts it, left to run while the test goes on: it ends by its steps, or the test kills
/// it by its process id where a play's `kill` cannot come, as while a tick waits for a request whose answer a service
/// of the test's holds. A game still running as this goes is killed.
class StartedGame {
public:
    StartedGame(std::string_view variant, const std::filesystem::path& folder, const std::string& steps,
                const std::string& serviceAddress = {});
    ~StartedGame();
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    /// Whether the program is still running.
    bool running();
    /// Ends it at once with SIGKILL, as the system kills an app, and gives what it left: a run that passed only where
    /// it had ended well before the kill.
    GameRun kill();
    /// Waits for it to end by itself.
    GameRun wait();

private:
    GameRun ended() const;

    std::filesystem::path output_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

}  // namespace support
