#pragma once

#include <cstddef>
#include <string>

namespace widgets {
class Widget;
}  // namespace widgets
namespace ui {
class List;
using Object = widgets::Widget;
}  // namespace ui

/// What the lists and grids of both backpacks do alike with their cells.
namespace bag_cells {

/// How many cells a list shows for its records: at least a screenful, the rest of them blank.
int count(size_t records);
/// Shows the cell blank and untouchable past the last record; true when it shows one.
bool fill(ui::Object* cell, int index, size_t records);
/// Whether the list's selection is one of its first `records` cells.
bool selects(const ui::List* list, size_t records);

/// Sets a controller's page where the object is a component that has it.
void setPage(ui::Object* object, const char* controller, int page);
/// The text of a child, where there is one.
void write(ui::Object* parent, const char* name, const std::string& text);

}  // namespace bag_cells
