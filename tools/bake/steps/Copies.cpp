// Sources that reach the game as they are written: plain files, tables, layouts and packages.
#include <pugixml.hpp>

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

void requireLayoutReferences(Plan& plan, const fs::path& file, const Bytes& text, pugi::xml_node node) {
    for (const auto attribute : node.attributes()) {
        const std::string value = attribute.value();
        const auto place = [&] { return placeAt(file, text, node.offset_debug()); };
        const bool isName = std::string_view(attribute.name()) == "name";
        if (value.size() > 1 && value[0] == '@') plan.requireString(value.substr(1), place());
        if (!isName && (value.ends_with(".png") || value.ends_with(".jpg"))) plan.requireFile(value, place());
    }
    for (const auto child : node.children()) requireLayoutReferences(plan, file, text, child);
}

void addLayout(Plan& plan, const fs::path& file, const std::string& output) {
    const Bytes text = readFile(file);
    pugi::xml_document document;
    const auto parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) throw BakeError(placeAt(file, text, parsed.offset), parsed.description());
    requireLayoutReferences(plan, file, text, document);
    plan.addBytes(file.string(), output, text);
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

void planLayouts(Plan& plan) {
    for (const Tree& tree : plan.trees()) {
        for (const auto& file : filesUnder(tree.source / "layouts", ".xml")) {
            // The first folder only groups a feature's sources; deeper ones are part of the layout's name.
            const std::string path = file.lexically_relative(tree.source / "layouts").replace_extension(".csb");
            addLayout(plan, file, tree.output(path.substr(path.find('/') + 1)));
        }
        for (const auto& file : filesUnder(tree.source / "packages", ".xml"))
            addLayout(plan, file, tree.output("fgui/" + file.stem().string() + ".fui"));
    }
}

}  // namespace bake
