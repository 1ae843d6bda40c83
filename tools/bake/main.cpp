/*
 * The command line of the bake, with two ways through it: the scene subcommand assembles one text
 * into one file, and otherwise the whole assets folder is baked. Both report problems on stderr
 * and return 1 for errors, while a bake without OUT prints the help and returns 2.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "Baker.h"
#include "scene/SceneAssembler.h"

namespace {

// Warnings leave the exit code at 0; only errors make it 1. When nothing was made, the closing
// count is left out.
int bakeContent(const std::string& assets, const std::string& out, bool verbose) {
    const bake::BakeResult result = bake::bakeAll(assets, out);
    if (verbose)
        for (const auto& file : result.made) fmt::print("{}\n", file);
    for (const auto& warning : result.warnings) fmt::print(stderr, "warning: {}\n", warning);
    for (const auto& error : result.errors) fmt::print(stderr, "error: {}\n", error);
    if (!result.made.empty())
        fmt::print("qvbake: {} file{} made\n", result.made.size(), result.made.size() == 1 ? "" : "s");
    return result.errors.empty() ? 0 : 1;
}

int assembleOne(const bake::fs::path& in, const bake::fs::path& out, bake::fs::path tables) {
    // The path is made absolute first, since a bare file name has no parent folder.
    // /game/scenes/a.txt leads to /game/json.
    if (tables.empty()) tables = bake::fs::absolute(in).parent_path().parent_path() / "json";
    try {
        // The scene is complete before the output is opened, so an error in the text leaves an
        // earlier file as it was.
        const bake::Scene scene = bake::assembleScene(bake::readLinedText(in), in.string(), bake::SceneNames(tables));
        bake::writeFile(bake::fs::absolute(out), scene.bytes);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Bakes the sources in ASSETS into OUT/<variant>/GameResources.", "qvbake");
    std::string assets, out;
    bool verbose = false;
    app.add_option("ASSETS", assets, "The assets folder");
    app.add_option("OUT", out, "The folder that receives one tree per variant");
    app.add_flag("-v,--verbose", verbose, "List the files that are made");
    std::string source, tables;
    CLI::App* scene = app.add_subcommand("scene", "Assembles one scene");
    scene->add_option("IN", source, "The scene's text")->required();
    scene->add_option("OUT", out, "The scene file to write")->required();
    scene->add_option("--tables", tables, "The folder of the JSON tables; by default json/ beside the scene's folder");
    CLI11_PARSE(app, argc, argv);

    if (scene->parsed()) return assembleOne(source, out, tables);
    // OUT is checked here because a required option of the app would be demanded from the scene
    // subcommand too.
    if (out.empty()) {
        fmt::print(stderr, "{}", app.help());
        return 2;
    }
    return bakeContent(assets, out, verbose);
}
