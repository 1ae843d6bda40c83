/*
 * Turns the command line into the options of a run, or into an exit status when the program should
 * end at once. The parser checks single values first; the steps after it settle what depends on
 * several of them or on the machine: the resources folder, a data folder that can be written, and
 * a display. Each of those steps throws the parser's own error type, so a refusal takes the same
 * way out as a mistyped option.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace desktop {
namespace {

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path defaultDataFolder() {
    // An unset or relative XDG_DATA_HOME is passed over, since an empty path is not absolute
    // either; the folder is then .local/share/qvgame under HOME.
    const fs::path xdg = environment("XDG_DATA_HOME");
    return (xdg.is_absolute() ? xdg : fs::path(environment("HOME")) / ".local/share") / "qvgame";
}

fs::path bakedFolder() {
    std::error_code ignored;
    // If the link cannot be read, the path is empty and the result is plain "content", relative to
    // the working directory.
    return fs::read_symlink("/proc/self/exe", ignored).parent_path() / "content";
}

/// The variants baked beside the program, by name.
std::string bakedVariants() {
    std::vector<std::string> names;
    std::error_code ignored;
    // With the error code given, a missing folder yields an empty range instead of an exception,
    // so the list is empty and the help shows its other text.
    for (const fs::directory_entry& entry : fs::directory_iterator(bakedFolder(), ignored))
        if (fs::is_directory(entry.path() / "GameResources", ignored))
            names.push_back(entry.path().filename().string());
    // A directory is read in no particular order; sorting keeps the help and the error text the
    // same from run to run.
    std::ranges::sort(names);
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 8192;

/// WIDTHxHEIGHT, each side within the limits.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    const auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole side must be digits: "64x64x64" splits at the first x, and its second side
        // "64x64" stops from_chars early, so it is refused. A number too large for an int comes
        // back as an error.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        if (value < kSmallestSide || value > kLargestSide) return std::nullopt;
        return value;
    };
    const auto width = side(std::string_view(text).substr(0, cross));
    const auto height = side(std::string_view(text).substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return std::pair(*width, *height);
}

/// Empty when the game can keep its saves in the folder, which is made when missing; else why not.
std::string unwritable(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return error.message();
    // Writing a real byte finds out what permission bits alone may not tell, such as a full disk.
    const fs::path probe = folder / ".qvgame-write-test";
    bool written = false;
    {
        std::ofstream file(probe);
        // The flush pushes the byte out of the stream's buffer, where a failed write would
        // otherwise go unseen until the file closes.
        written = file && (file << '1') && file.flush();
    }
    // Runs after the block has closed the file; whether the removal works does not change the
    // answer.
    fs::remove(probe, error);
    return written ? "" : "it cannot be written to";
}

bool hasDisplay() {
    return !(environment("DISPLAY") + environment("WAYLAND_DISPLAY") + environment("SDL_VIDEODRIVER")).empty();
}

}  // namespace

std::variant<Options, int> parseOptions(int argc, char** argv,
                                        const std::function<void(const std::string& words)>& tellPlayer) {
    Options options;
    std::string variant = "classic";
    // The default goes through the same text form as a given size, so both are read back by one
    // parse below.
    std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);

    CLI::App app("A turn-based tactics role-playing game.", "qvgame");
    CLI::Option* resources = app.add_option("--resources", options.resources, "The folder that holds GameResources")
                                 ->check(CLI::ExistingDirectory);
    const std::string baked = bakedVariants();
    app.add_option("--variant", variant,
                   baked.empty() ? "A baked variant of the sample, once the target content has baked them beside this "
                                   "program; until then, give --resources"
                                 : "A baked variant of the sample: " + baked)
        ->excludes(resources);
    app.add_option("--data", options.data, "Where saves and settings go")->default_val(defaultDataFolder().string());
    app.add_flag("--headless", options.headless, "Run without a window or sound, as fast as possible");
    app.add_option("--size", size, "The window or screenshot in pixels, as WIDTHxHEIGHT")
        ->check([](const std::string& text) {
            return parseSize(text)
                       ? std::string()
                       : "The size " + text + " is not of the form WIDTHxHEIGHT, such as 1350x600, each from " +
                             std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide);
        });
    app.add_option("--seed", options.seed, "Make every roll repeatable");
    app.add_option("--play", options.playFile, "Drive the game from a play file")->check(CLI::ExistingFile);
    app.add_option("--preview", options.preview, "Show one layout or package component alone: FILE[:COMPONENT]");
    app.add_flag("--no-service", options.noService, "Do not start the local stand-in for the online services");
    app.add_flag("--verbose", options.verbose, "Log the details too");
    app.add_option(
           "--time-outs", options.timeouts,
           "Shorten every network time-out to this many seconds, so that a test of a silent service needn't wait")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
        // The option's check has already refused a given size that does not parse. The default
        // text skips that check, so the default width and height must lie within the limits
        // themselves.
        std::tie(options.width, options.height) = *parseSize(size);
        if (options.resources.empty()) {
            options.resources = bakedFolder() / variant;
            if (!fs::is_directory(fs::path(options.resources) / "GameResources"))
                throw CLI::ValidationError("There is no variant " + variant + ". The variants are " + bakedVariants() +
                                           ".");
        }
        // Needed for a folder given with --resources, whose own check asks only that it exists.
        if (!fs::is_directory(fs::path(options.resources) / "GameResources"))
            throw CLI::ValidationError("There is no GameResources folder in " + options.resources);
        if (const std::string why = unwritable(options.data); !why.empty()) {
            const std::string words = "The data folder " + options.data + " cannot hold the saves: " + why + ".";
            // As for a folder in use: a headless run has nobody to dismiss a window.
            if (!options.headless && tellPlayer) tellPlayer(words);
            // A ValidationError is a ParseError, so the handler below prints it and makes it the
            // exit status.
            throw CLI::ValidationError(words);
        }
        if (!options.headless && !hasDisplay())
            throw CLI::ValidationError("There is no display to open a window on. Use --headless, with --play FILE.");
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here as well, with the code 0; the parser's various error
        // codes all become EXIT_FAILURE.
        return app.exit(error) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    return options;
}

}  // namespace desktop
