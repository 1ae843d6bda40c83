#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace desktop {

struct Options {
    std::string resources;  ///< The folder that holds "GameResources".
    std::string data;       ///< The writable directory.
    std::string playFile;
    std::string preview;  ///< FILE[:COMPONENT], shown alone in place of the game.
    std::optional<uint32_t> seed;
    int width = 1350;
    int height = 600;
    bool headless = false;
    bool noService = false;
    /// The local service packs the modules of the hall as it starts, before the game opens; off, it packs each at the
    /// module's first check, as a run that never opens one may rather do.
    bool packModules = true;
    bool verbose = false;
    /// Every network time-out shortened to this many seconds, as a test of a silent service has it; 0 leaves them.
    int timeouts = 0;
};

/// The options, or the status to exit with after help or a complaint was printed. A game meant for a window also
/// tells the player through `tellPlayer` why its data folder cannot be used, as he may have no terminal to read.
std::variant<Options, int> parseOptions(int argc, char** argv,
                                        const std::function<void(const std::string& words)>& tellPlayer = {});

}  // namespace desktop
