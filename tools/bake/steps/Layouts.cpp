// Layouts and packages reach the game as they are written, once the game's own reader has accepted them.
#include "../Steps.h"
#include "platform/widgets/markup/Markup.h"

namespace bake {
namespace {

/// The source of each file, by the name that the game asks for.
using Sources = std::map<std::string, fs::path>;

/// Turns a text that begins "Name.csb:12" into one that begins with the source's path.
std::string inSources(const Sources& sources, const std::string& text) {
    const std::string name = text.substr(0, text.find(':'));
    const auto found = sources.find(name);
    return found == sources.end() ? text : found->second.string() + text.substr(name.size());
}

void requireReferences(Plan& plan, const Sources& sources, const widgets::Element& element) {
    const std::string place = inSources(sources, element.place);
    for (const auto& [name, value] : element.attributes) {
        if (name == "name" || name == "data") continue;
        if (value.size() > 1 && value[0] == '@') plan.requireString(value.substr(1), place);
        for (const auto& file : widgets::split(value, name == "sheets" ? ' ' : '|')) {
            for (const char* extension : {".png", ".jpg", ".plist", ".csb"})
                if (file.ends_with(extension)) plan.requireFile(file, place);
        }
    }
    for (const auto& child : element.children) requireReferences(plan, sources, child);
}

}  // namespace

void planLayouts(Plan& plan) {
    Sources sources;
    for (const Tree& tree : plan.trees()) {
        const auto add = [&](const fs::path& file, const std::string& name) {
            sources.emplace(name, file);
            plan.addBytes(file.string(), tree.output(name), readFile(file));
        };
        for (const auto& file : filesUnder(tree.source / "layouts", ".xml")) {
            // The first folder only groups a feature's sources; deeper ones are part of the layout's name.
            const std::string path = file.lexically_relative(tree.source / "layouts").replace_extension(".csb");
            add(file, path.substr(path.find('/') + 1));
        }
        for (const auto& file : filesUnder(tree.source / "packages", ".xml"))
            add(file, "fgui/" + file.stem().string() + ".fui");
    }

    const widgets::FileReader read = [&](const std::string& name) -> std::optional<std::string> {
        if (!sources.contains(name)) return {};
        return readFile(sources.at(name));
    };
    for (const auto& [name, file] : sources) {
        try {
            requireReferences(plan, sources, widgets::readMarkup(name, read));
        } catch (const widgets::MarkupError& error) {
            const std::string text = inSources(sources, error.what());
            const size_t colon = text.find(": ");
            throw BakeError(text.substr(0, colon), text.substr(colon + 2));
        }
    }
}

}  // namespace bake
