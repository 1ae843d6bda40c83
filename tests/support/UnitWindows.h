#pragma once

#include "platform/ui/Ui.h"

namespace support {

/// Expects the window (a clipping component whose loader "n0" holds a unit's tall sheet, scaled and moved by the
/// screen) to show one frame of the sheet, whole: no row of another frame shows, and no row of its own is cut off. Rows
/// that the window shows less than whole count for neither.
void expectOneWholeFrame(ui::Object* window);

}  // namespace support
