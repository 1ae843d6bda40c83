#pragma once

#include <optional>

#include "../Source.h"
#include "script/format/ScriptCode.h"

namespace bake {

/// Where the texts of a scene are shown, and how much of each the game shows or keeps. Lines never wrap, so a line
/// wider than the talk box runs into its frame.
class TextFit {
public:
    /// `layouts` is the folder of the layouts, which holds the talk boxes in "dialogue". Without them, only the kept
    /// lengths are known.
    explicit TextFit(const fs::path& layouts);

    /// A warning, with its place, for each line of the command's text that will not fit.
    std::vector<std::string> warnings(ScriptCode code, const std::string& text, const std::string& place) const;
    /// A warning when a stage's name, with the round counter of its battle after it, runs past the plate that heads
    /// the battle. `infoStyle` is "BATTLE_INFO_STYLE" of the game's constants.
    std::optional<std::string> titleWarning(const std::string& name, int roundLimit, int infoStyle,
                                            const std::string& place) const;

private:
    /// The narrowest of the talk boxes, as the width of its text in points over the size of its type.
    struct Box {
        std::string layout;
        double width = 0, points = 0, height = 0;
        bool besideFace = false;  ///< the room is that beside a face on the right
    };
    std::optional<Box> narrowest_;
    std::optional<Box> conditions_;  ///< the banner of the victory conditions
    double lineHeight_ = 0;          ///< of the game's type, per point of its size
};

}  // namespace bake
