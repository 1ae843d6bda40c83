#include "TextFit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "../art/Typeface.h"
#include "battle/view/panels/TitlePlate.h"
#include "scenes/dialogue/TalkBoxPlaces.h"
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
        Box box{name, sizeOf(panel).first, points};
        // The box with one face puts it on the right of the lines as often as on the left, and there the lines end
        // where the portrait begins: square, it is as wide as its frame is high, in the middle of the frame.
        if (const pugi::xml_node face = layout.find_node([](const pugi::xml_node& node) {
                return std::string_view(node.attribute("name").as_string()) == "face";
            });
            face && name == std::string_view(kTalkBoxes[0])) {
            const auto [faceWidth, faceHeight] = sizeOf(face);
            const double portraitLeft = talk_box::kRightFaceX + (faceWidth - std::min(faceWidth, faceHeight)) / 2;
            box.width = std::min(box.width, portraitLeft - talk_box::kRightContentX);
            box.besideFace = true;
        }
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
                fmt::format("{}: the victory conditions take {} of the banner ({}), which has room "
                            "for {} in {}-point type, {} points wide: shorten them",
                            place, counted(rows, "line", "lines"), box.layout, room, box.points, box.width));
    }
    if (!showsInTalkBox(code) || !narrowest_) return found;
    for (const std::string& line : split(text, '\n')) {
        if (line.starts_with('&')) continue;  // a talk's speaker
        const double width = letter(line, false).width * narrowest_->points;
        if (width > narrowest_->width)
            found.push_back(fmt::format(
                "{}: \"{}\" is {} points wide in {}-point type, and the talk box ({}) has "
                "room for {}{}: lines never wrap, so break it into two quoted lines",
                place, line, std::lround(width), narrowest_->points, narrowest_->layout, std::lround(narrowest_->width),
                narrowest_->besideFace ? " beside a face on its right" : ""));
    }
    return found;
}

std::optional<std::string> TextFit::titleWarning(const std::string& name, int roundLimit, int infoStyle,
                                                 const std::string& place) const {
    using namespace title_plate;
    // As the battle draws it: the counter follows the name, at its place or pushed along by a long name, and the
    // plate shows as far as the counter reaches, up to the end of its picture.
    const std::string rounds = roundLimit >= 1 ? fmt::format("{0}/{0}", roundLimit) : "99";
    const int nameEnd = kTitleX + static_cast<int>(std::ceil(letter(name, false).width * kTitlePoints));
    const int roundX = std::max(kRoundX, nameEnd + kTitleGap);
    const int reach = kMargin + kStyleRoom[infoStyle == 1 ? 1 : 0] +
                      static_cast<int>(std::ceil(letter(rounds, false).width * kRoundPoints)) + kCounterRoom + roundX -
                      kRoundX;
    if (reach <= kPlateWidth) return std::nullopt;
    return fmt::format(
        "{}: \"{}\" is {} points wide in {}-point type, and with the round counter after it ({}) the "
        "battle's title reaches {} points, past the end of its plate at {}, onto the map: shorten it",
        place, name, nameEnd - kTitleX, kTitlePoints, rounds, reach, kPlateWidth);
}

}  // namespace bake
