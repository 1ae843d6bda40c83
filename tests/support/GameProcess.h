#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace support
