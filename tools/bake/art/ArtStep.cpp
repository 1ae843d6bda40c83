// Pictures and sprite sheets from the ".art" manifests.
#include <fmt/format.h>

#include <algorithm>

#include "../Steps.h"
#include "Studio.h"

namespace bake {
namespace {

// A row of frames wraps at this width, but the texture may be narrower or wider: it is as wide as
// its widest row, and a frame wider than this still gets a row of its own.
constexpr int kSheetWidth = 1024;
constexpr int kSheetGap = 2;

using SharedStudio = std::shared_ptr<const Studio>;

/// The story's stage cuts a general's figure into the 20 rows of his poses (`RedeScreen::kSheetRows`), so a figure of
/// fewer frames shows a sliver of itself.
constexpr int kFigureRows = 20;
constexpr std::string_view kFigures = "img/Pmapobj/";

// A figure is an output that lies directly in kFigures; one in a deeper folder passes unchecked.
// All outputs of a recipe are painted from the same layers, so one count of frames covers them. A
// wrong count throws here, before a job is added for the line.
void requireFigureRows(const Studio& studio, const Recipe& recipe) {
    const auto figure = std::ranges::find_if(recipe.outputs, [&](const std::string& output) {
        return output.starts_with(kFigures) && output.find('/', kFigures.size()) == std::string::npos;
    });
    if (figure == recipe.outputs.end() || recipe.layers.empty()) return;
    int frames = 0;
    try {
        frames = studio.frames(recipe.layers);
    } catch (const std::invalid_argument& error) {
        throw BakeError(recipe.place, error.what());
    }
    if (frames != kFigureRows)
        throw BakeError(recipe.place,
                        fmt::format("{} is a general's figure on the story's stage, which the game cuts into {} rows "
                                    "of poses, and this line gives it {}: give it frames={} (as the set line "
                                    "above the other figures does)",
                                    *figure, kFigureRows, counted(frames, "frame", "frames"), kFigureRows));
}

void addPicture(Plan& plan, const Tree& tree, const SharedStudio& studio, const Recipe& recipe) {
    requireFigureRows(*studio, recipe);
    Job job = recipe.job(tree);
    job.inputs.add(studio->fingerprint(recipe.text()));
    // The job can outlive planArt's local lists, so it holds its own copy of the recipe and a
    // share in the studio.
    job.make = [studio, recipe] {
        const Picture picture = studio->paint(recipe.layers);
        std::vector<Bytes> files;
        // One painting serves all outputs. The files must come in the order of job.outputs, which
        // Recipe::job fills from the same list.
        for (const auto& output : recipe.outputs) files.push_back(picture.encode(output));
        return files;
    };
    plan.add(std::move(job));
}

/// The property list and the texture of a sheet whose frames are packed in rows.
std::vector<Bytes> packSheet(const Studio& studio, const std::vector<Recipe>& frames, const fs::path& texture) {
    struct Placed {
        Picture picture;
        int x, y;
    };
    std::vector<Placed> placed;
    std::string entries;
    int x = 0, y = 0, width = 1, height = 1;
    for (const Recipe& frame : frames) {
        Picture picture = studio.paint(frame.layers);
        const int w = picture.width(), h = picture.height();
        // `height` is the lowest edge so far, so a new row clears the tallest frame above it.
        // After a frame of 600x100, x is 602; one of 500x80 would end at 1102, so it goes to x 0,
        // y 102, and the sheet grows to 600x182.
        if (x > 0 && x + w > kSheetWidth) {
            x = 0;
            y = height + kSheetGap;
        }
        for (const auto& name : frame.outputs)
            entries += fmt::format(
                "  <key>{0}</key><dict><key>frame</key><string>{{{{{1},{2}}},{{{3},{4}}}}}</string>"
                "<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
                "<key>sourceSize</key><string>{{{3},{4}}}</string></dict>\n",
                name, x, y, w, h);
        // The picture waits here because the sheet can be made only when the last frame has
        // settled its size.
        placed.push_back({std::move(picture), x, y});
        width = std::max(width, x + w);
        height = std::max(height, y + h);
        x += w + kSheetGap;
    }

    Picture sheet(width, height);
    for (const Placed& frame : placed) sheet.paste(frame.picture, frame.x, frame.y);
    return {fmt::format("<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n <key>frames</key><dict>\n{} </dict>\n"
                        " <key>metadata</key><dict><key>format</key><integer>2</integer>"
                        "<key>textureFileName</key><string>{}</string></dict>\n</dict></plist>\n",
                        entries, texture.filename().string()),
            sheet.encode(texture.string())};
}

// `frames` must not be empty, as the first one gives the sheet's name and place; planArt makes a
// list only when it has a frame to put in it.
void addSheet(Plan& plan, const Tree& tree, const SharedStudio& studio, const std::vector<Recipe>& frames) {
    const std::string plist = tree.output(frames.front().sheet);
    const fs::path texture = fs::path(plist).replace_extension(".png");
    std::string text;
    for (const Recipe& frame : frames) {
        text += frame.text();
        plan.sheetFrames.insert(frame.outputs.begin(), frame.outputs.end());
    }
    // The outputs stand in the order in which packSheet returns their files: property list, then
    // texture.
    plan.add({frames.front().place, {plist, texture.string()}, studio->fingerprint(text).add(text), [=] {
                  return packSheet(*studio, frames, texture);
              }});
}

}  // namespace

void planArt(Plan& plan) {
    const auto studio = plan.studio();
    for (const Tree& tree : plan.trees()) {
        // Frames gather by sheet name over all manifests of one tree, so a sheet's job is added
        // only after the last manifest is read. Another tree starts with an empty map, and the
        // same name there is a separate sheet.
        std::map<std::string, std::vector<Recipe>> sheets;
        for (const auto& file : filesUnder(tree.source, ".art")) {
            for (const Recipe& recipe : readManifest(file)) {
                if (recipe.sheet.empty())
                    addPicture(plan, tree, studio, recipe);
                else
                    sheets[recipe.sheet].push_back(recipe);
            }
        }
        for (const auto& [name, frames] : sheets) addSheet(plan, tree, studio, frames);
    }
}

}  // namespace bake
