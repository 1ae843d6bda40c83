#include "TextFit.h"

#include <fmt/format.h>

#include <cmath>
#include <pugixml.hpp>

#include "../art/Typeface.h"
#include "state/save/DSaveHistory.h"

namespace bake {
namespace {

/// The talk boxes of the layouts: one face beside the text (the classic box), or the faces above it (the newer one).
constexpr const char* kTalkBoxes[] = {"ty_RenWuDuiHua_1.xml", "ty_RenWuDuiHua_2.xml"};
/// The bytes of a place's name that the game keeps, for the saves and the menu's heading: a field with its terminator.
constexpr std::size_t kKeptTitleBytes = DSaveHistory::kTitleBytes - 1;

std::pair<double, double> sizeOf(const pugi::xml_node& node) {
    double width = 0, height = 0;
    std::sscanf(node.attribute("size").as_string(), "%lf %lf", &width, &height);
    return {width, height};
}

bool showsInTalkBox(ScriptCode code) {
    using enum ScriptCode;
    return code == ActorTalk || code == ActorTalk2 || code == Info || code == Notice || code == TimedInfo;
}

}  // namespace

TextFit::TextFit(const fs::path& layouts) {
    for (const char* name : kTalkBoxes) {
        pugi::xml_document layout;
        if (!layout.load_file((layouts / name).c_str())) continue;
        const pugi::xml_node panel = layout.find_node([](const pugi::xml_node& node) {
            return std::string_view(node.attribute("name").as_string()) == "contentParent";
        });
        const pugi::xml_node content = panel.find_child_by_attribute("name", "content");
        const double points = content.attribute("font").as_double();
        if (!panel || points <= 0) continue;
        const Box box{name, sizeOf(panel).first, points};
        if (!narrowest_ || box.width / box.points < narrowest_->width / narrowest_->points) narrowest_ = box;
    }
}

std::vector<std::string> TextFit::warnings(ScriptCode code, const std::string& text, const std::string& place) const {
    std::vector<std::string> found;
    if (code == ScriptCode::SceneName && text.size() > kKeptTitleBytes)
        found.push_back(
            fmt::format("{}: the game keeps the first {} bytes of a place's name for the saves and the "
                        "menu, and \"{}\" has {}: shorten it",
                        place, kKeptTitleBytes, text, text.size()));
    if (!showsInTalkBox(code) || !narrowest_) return found;
    for (const std::string& line : split(text, '\n')) {
        if (line.starts_with('&')) continue;  // a talk's speaker
        const double width = letter(line, false).width * narrowest_->points;
        if (width > narrowest_->width)
            found.push_back(fmt::format(
                "{}: \"{}\" is {} points wide in {}-point type, and the talk box ({}) has "
                "room for {}: lines never wrap, so break it into two quoted lines",
                place, line, std::lround(width), narrowest_->points, narrowest_->layout, narrowest_->width));
    }
    return found;
}

}  // namespace bake
