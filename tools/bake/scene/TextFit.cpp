#include "TextFit.h"

#include <fmt/format.h>

#include <algorithm>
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
    return code == ActorTalk || code == ActorTalk2 || code == Info || code == Notice || code == TimedInfo ||
           code == PKActorTalk;
}

/// The banner of the victory conditions, and its text, which wraps.
constexpr const char* kConditionsBanner = "battle/ty_ShengLiTiaoJian.xml";
constexpr const char* kConditionsText = "Text_1_0";

// A choice's answers, numbered "1." and on, stand in a row of 290 points from 5 points in, in 16-point type.
constexpr double kAnswerRoom = 285, kAnswerPoints = 16;
// A chapter's caption stands across the story's screen, 900 points wide, in 40-point type.
constexpr double kCaptionRoom = 900, kCaptionPoints = 40;

/// The height of a line of the game's type, per point of its size.
double lineHeightPerPoint() {
    const Typeface type(kSansFontFile);
    const FT_Face face = type.face();
    return face ? static_cast<double>(face->ascender - face->descender) / face->units_per_EM : 1.2;
}

}  // namespace

TextFit::TextFit(const fs::path& layouts) {
    pugi::xml_document banner;
    if (banner.load_file((layouts / kConditionsBanner).c_str()))
        if (const pugi::xml_node text = banner.find_node([](const pugi::xml_node& node) {
                return std::string_view(node.attribute("name").as_string()) == kConditionsText;
            });
            text && text.attribute("font").as_double() > 0) {
            const auto [width, height] = sizeOf(text);
            conditions_ = {kConditionsBanner, width, text.attribute("font").as_double(), height};
        }
    lineHeight_ = lineHeightPerPoint();
    for (const char* name : kTalkBoxes) {
        pugi::xml_document layout;
        if (!layout.load_file((layouts / "dialogue" / name).c_str())) continue;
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
    const auto tooWide = [&](const std::string& line, double points, double room, const std::string& where) {
        const double width = letter(line, false).width * points;
        if (width > room)
            found.push_back(fmt::format("{}: \"{}\" is {} points wide in {}-point type, and {} has room for {}: {}",
                                        place, line, std::lround(width), points, where, room,
                                        "lines never wrap, so shorten it"));
    };
    if (code == ScriptCode::ShowChoice) {
        int number = 0;
        for (const std::string& line : split(text, '\n'))
            tooWide(fmt::format("{}.{}", ++number, line), kAnswerPoints, kAnswerRoom, "the row of a choice");
    }
    if (code == ScriptCode::ChapterName) tooWide(text, kCaptionPoints, kCaptionRoom, "the chapter's caption");
    if ((code == ScriptCode::WinConditionText || code == ScriptCode::ShowWinCondition) && conditions_) {
        // The banner wraps its text at its width, and has the height of so many lines.
        const Box& box = *conditions_;
        const double lineHeight = std::ceil(lineHeight_ * box.points);
        int rows = 0;
        for (const std::string& line : split(text, '\n'))
            rows += std::max(1, static_cast<int>(std::ceil(letter(line, false).width * box.points / box.width)));
        const int room = static_cast<int>(box.height / lineHeight);
        if (rows > room)
            found.push_back(
                fmt::format("{}: the victory conditions take {} lines of the banner ({}), which has room "
                            "for {} in {}-point type, {} points wide: shorten them",
                            place, rows, box.layout, room, box.points, box.width));
    }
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
