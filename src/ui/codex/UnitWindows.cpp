#include "ui/codex/UnitWindows.h"

#include <fmt/format.h>

#include <string>

#include "platform/ui/Loader.h"
#include "platform/ui/Ui.h"

namespace {

/// How a window shows one frame of a sheet: the sheet's scale, the loader's place for the first frame, measured from
/// the window's top-left corner, and how much higher it stands for each next frame. The frames of a sheet are stacked
/// downwards, so each step brings the next one up into the window.
struct Sheet {
    const char* name;
    float scale;
    engine::Vec2 firstFrame;
    float frameStep;
};

constexpr Sheet kAttack{"atk", 2.0f, {-64, 0}, 516};
constexpr Sheet kMove{"mov", 2.1f, {-67, 2}, 404};
/// The first three windows show frames 0 to 2 of the attack sheet, the last three the same frames of the move sheet.
constexpr size_t kFramesShown = 3;
/// The units' sheets that the summaries show are those of the first form.
constexpr int kSummaryForm = 1;

/// The packages repeat their short names in every component, so a part is looked up among the direct children only.
ui::Object* part(ui::Object* parent, const char* name) {
    ui::Object* found = parent->getChild<ui::Object>(name);
    if (!found) widgets::throwMissing(parent, name);
    return found;
}

}  // namespace

void unit_windows::show(ui::Object* panel, Names windows, int unitImage) {
    for (size_t i = 0; i < windows.size(); ++i) {
        auto* loader = dynamic_cast<ui::Loader*>(part(part(panel, windows[i]), "n0"));
        if (!loader) widgets::throwMissing(panel, windows[i] + std::string("/n0"));
        const Sheet& sheet = i < kFramesShown ? kAttack : kMove;
        const auto frame = static_cast<float>(i % kFramesShown);
        loader->setURL(sheetPath(unitImage, kSummaryForm, sheet.name));
        loader->setScale(sheet.scale);
        loader->setPosition({sheet.firstFrame.x, sheet.firstFrame.y - frame * sheet.frameStep});
    }
}

std::string unit_windows::sheetPath(int unitImage, int form, const char* sheet) {
    return fmt::format("img/UnitS/{}_{}_{}.png", unitImage, form, sheet);
}
