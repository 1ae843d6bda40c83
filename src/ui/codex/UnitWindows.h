#pragma once

#include <span>
#include <string>

namespace widgets {
class Widget;
}
namespace ui {
using Object = widgets::Widget;
}

/// The six windows of a general's summary onto his unit's two tall sheets: three on the attack sheet, then three on
/// the move sheet. The codex, the hub's card, its class page and the details screen show them alike and only name
/// them differently.
namespace unit_windows {

/// The windows' names, in the order of the places above.
using Names = std::span<const char* const, 6>;

/// Gives the loader "n0" of each window below `panel` its sheet of the unit image, scaled, and places it from the
/// window's top-left corner so that one frame of the sheet stands in the window.
void show(ui::Object* panel, Names windows, int unitImage);

/// The file of one sheet ("atk", "mov", ...) of a unit image in one of its forms.
std::string sheetPath(int unitImage, int form, const char* sheet);

}  // namespace unit_windows
