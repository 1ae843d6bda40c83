// Layouts and packages reach the game as they are written, once the game's own reader has accepted them.
#include <nlohmann/json.hpp>

#include "../Steps.h"
#include "platform/widgets/markup/Markup.h"

namespace bake {
namespace {

/// The source of each file, by the name that the game asks for.
using Sources = std::map<std::string, fs::path>;

/// What the reader found of each layout that it accepted, kept in the baked folder: the fingerprints of the files that
/// it read for the layout and the references that the layout makes, for the next bake. A layout whose files and whose
/// reader are as they were is accepted again and makes the same references, without being read again.
constexpr const char* kChecked = "layouts.checked";

/// Turns a text that begins "Name.csb:12" into one that begins with the source's path.
std::string inSources(const Sources& sources, const std::string& text) {
    const std::string name = text.substr(0, text.find(':'));
    const auto found = sources.find(name);
    return found == sources.end() ? text : found->second.string() + text.substr(name.size());
}

/// A reference of a layout: "file" or "string", the name, and the place as the reader gives it.
using LayoutReference = std::array<std::string, 3>;

void collectReferences(const widgets::Element& element, std::vector<LayoutReference>& references) {
    for (const auto& [name, value] : element.attributes) {
        if (name == "name" || name == "data") continue;
        if (value.size() > 1 && value[0] == '@') references.push_back({"string", value.substr(1), element.place});
        for (const auto& file : widgets::split(value, name == "sheets" ? ' ' : '|')) {
            for (const char* extension : {".png", ".jpg", ".plist", ".csb"})
                if (file.ends_with(extension)) references.push_back({"file", file, element.place});
        }
    }
    for (const auto& child : element.children) collectReferences(child, references);
}

/// The reader is the program's own: another build of it may read a layout otherwise.
std::string readerStamp() {
    const fs::path program = "/proc/self/exe";
    return Fingerprint()
        .add(std::to_string(fs::file_size(program)))
        .add(std::to_string(fs::last_write_time(program).time_since_epoch().count()))
        .text();
}

std::string fingerprintOf(const std::optional<std::string>& text) {
    return text ? Fingerprint().add(*text).text() : "none";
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
    const std::string reader = readerStamp();
    nlohmann::json before = nlohmann::json::object();
    if (!plan.out.empty() && fs::exists(plan.out / kChecked)) {
        nlohmann::json kept = nlohmann::json::parse(readFile(plan.out / kChecked), nullptr, false);
        if (kept.is_object() && kept.value("reader", "") == reader && kept.contains("layouts"))
            before = std::move(kept["layouts"]);
    }
    nlohmann::json now = nlohmann::json::object();
    for (const auto& [name, file] : sources) {
        // A kept entry of another shape, as one written by hand, is read again.
        const auto readAsBefore = [&](const nlohmann::json& kept) {
            const auto isText = [](const nlohmann::json& value) { return value.is_string(); };
            const auto isTexts = [&](const nlohmann::json& list, std::size_t size) {
                return list.is_array() && list.size() == size && std::ranges::all_of(list, isText);
            };
            if (!kept.is_object() || !kept.contains("read") || !kept["read"].is_array() ||
                !kept.contains("references") || !kept["references"].is_array())
                return false;
            return std::ranges::all_of(kept["references"], [&](const auto& entry) { return isTexts(entry, 3); }) &&
                   std::ranges::all_of(kept["read"], [&](const nlohmann::json& pair) {
                       return isTexts(pair, 2) && fingerprintOf(read(pair[0].get<std::string>())) == pair[1];
                   });
        };
        nlohmann::json checked;
        if (const auto found = before.find(name); found != before.end() && readAsBefore(*found)) {
            checked = std::move(*found);
        } else {
            std::vector<std::pair<std::string, std::string>> files;
            const widgets::FileReader reading = [&](const std::string& asked) {
                std::optional<std::string> text = read(asked);
                files.emplace_back(asked, fingerprintOf(text));
                return text;
            };
            std::vector<LayoutReference> references;
            try {
                collectReferences(widgets::readMarkup(name, reading), references);
            } catch (const widgets::MarkupError& error) {
                const std::string text = inSources(sources, error.what());
                const size_t colon = text.find(": ");
                throw BakeError(text.substr(0, colon), text.substr(colon + 2));
            }
            checked = {{"read", files}, {"references", references}};
        }
        for (const auto& reference : checked["references"]) {
            const std::string place = inSources(sources, reference[2].get<std::string>());
            if (reference[0] == "string")
                plan.requireString(reference[1].get<std::string>(), place);
            else
                plan.requireFile(reference[1].get<std::string>(), place);
        }
        now[name] = std::move(checked);
    }
    if (!plan.out.empty() && now != before)
        writeFile(plan.out / kChecked, nlohmann::json{{"reader", reader}, {"layouts", now}}.dump());
}

}  // namespace bake
