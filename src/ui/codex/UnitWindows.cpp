#include "ui/codex/UnitWindows.h"

#include <string>

#include "core/CheckedFormat.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Ui.h"

namespace {

struct Place {
    const char* sheet;
    float scale;
    engine::Vec2 position;
};

// The frames of a sheet are stacked downwards: each offset brings another one up into the window.
constexpr Place kPlaces[] = {
    {"atk", 2.0f, {-64, 0}}, {"atk", 2.0f, {-64, -516}}, {"atk", 2.0f, {-64, -1032}},
    {"mov", 2.1f, {-67, 2}}, {"mov", 2.1f, {-67, -402}}, {"mov", 2.1f, {-67, -806}},
};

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
        const Place& place = kPlaces[i];
        loader->setURL(checkedFormat("%s%d_%d_%s.%s", "img/UnitS/", unitImage, 1, place.sheet, "png"));
        loader->setScale(place.scale);
        loader->setPosition(place.position);
    }
}
