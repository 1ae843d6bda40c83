// Sources that reach the game as they are written: plain files and tables.
#include "../Steps.h"

namespace bake {
namespace {

void copyFolder(Plan& plan, const Tree& tree, const fs::path& folder, const std::string& prefix) {
    for (const auto& file : filesUnder(tree.source / folder)) {
        const std::string name = prefix + file.lexically_relative(tree.source / folder).string();
        // Each variant has constants of its own.
        if (name != "json/const.json") plan.addBytes(file.string(), tree.output(name), readFile(file));
    }
}

}  // namespace

void planPlainFiles(Plan& plan) {
    for (const Tree& tree : plan.trees()) {
        copyFolder(plan, tree, "files", "");
        copyFolder(plan, tree, "root", "/");
        copyFolder(plan, tree, "json", "json/");
        copyFolder(plan, tree, "jsonMap", "jsonMap/");
    }
}

}  // namespace bake
