#include "Options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace desktop {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path defaultDataFolder() {
    const fs::path xdg = environment("XDG_DATA_HOME");
    return (xdg.is_absolute() ? xdg : fs::path(environment("HOME")) / ".local/share") / "qvgame";
}

fs::path bakedContent(const std::string& variant) {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path() / "content" / variant;
}

bool hasDisplay() {
    return !(environment("DISPLAY") + environment("WAYLAND_DISPLAY") + environment("SDL_VIDEODRIVER")).empty();
}

}  // namespace

std::variant<Options, int> parseOptions(int argc, char** argv) {
    Options options;
    std::string variant = "classic";
    std::pair size(options.width, options.height);

    CLI::App app("A turn-based tactics role-playing game.", "qvgame");
    CLI::Option* resources = app.add_option("--resources", options.resources, "The folder that holds GameResources")
                                 ->check(CLI::ExistingDirectory);
    app.add_option("--variant", variant,
                   "A baked variant of the sample: classic, modern, newest, oldest, hall or gifts")
        ->excludes(resources);
    app.add_option("--data", options.data, "Where saves and settings go")->default_val(defaultDataFolder().string());
    app.add_flag("--headless", options.headless, "Run without a window or sound, as fast as possible");
    app.add_option("--size", size, "The window or screenshot in pixels, as WIDTHxHEIGHT")
        ->delimiter('x')
        ->check(CLI::Range(64, 8192));
    app.add_option("--seed", options.seed, "Make every roll repeatable");
    app.add_option("--play", options.playFile, "Drive the game from a play file")->check(CLI::ExistingFile);
    app.add_option("--preview", options.preview, "Show one layout or package component alone: FILE[:COMPONENT]");
    app.add_flag("--no-service", options.noService, "Do not start the local stand-in for the online services");
    app.add_flag("--verbose", options.verbose, "Log the details too");
    try {
        app.parse(argc, argv);
        std::tie(options.width, options.height) = size;
        if (options.resources.empty()) options.resources = bakedContent(variant);
        if (!fs::is_directory(fs::path(options.resources) / "GameResources"))
            throw CLI::ValidationError("There is no GameResources folder in " + options.resources);
        if (!options.headless && !hasDisplay())
            throw CLI::ValidationError("There is no display to open a window on. Use --headless, with --play FILE.");
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    return options;
}

}  // namespace desktop
