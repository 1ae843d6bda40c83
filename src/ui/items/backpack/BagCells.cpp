/*
 * Lets a list show more cells than it has records: `count` sets the number of cells, `fill` blanks
 * the surplus and `selects` refuses it as a choice.
 */
#include "ui/items/backpack/BagCells.h"

#include "platform/ui/Ui.h"

namespace bag_cells {
namespace {

/// A list shows this many cells at least while it holds fewer than `kFullList` records.
constexpr int kLeastCells = 20, kFullList = 16;

}  // namespace

// 15 records give 20 cells, 5 of them blank, while 16 give exactly 16.
int count(size_t records) {
    return records < kFullList ? kLeastCells : static_cast<int>(records);
}

bool fill(ui::Object* cell, int index, size_t records) {
    const bool holds = static_cast<size_t>(index) < records;
    cell->setTouchable(holds);
    setPage(cell, "ctrl_blank", holds ? 0 : 1);
    return holds;
}

bool selects(const ui::List* list, size_t records) {
    // A negative index turns into a huge unsigned number and so fails the test.
    return list && static_cast<unsigned>(list->getSelectedIndex()) < records;
}

void setPage(ui::Object* object, const char* controller, int page) {
    if (auto* component = dynamic_cast<ui::Component*>(object); component && component->getController(controller))
        component->setPage(controller, page);
}

void write(ui::Object* parent, const char* name, const std::string& text) {
    if (ui::Object* part = parent ? parent->getChild(name) : nullptr) part->setText(text);
}

}  // namespace bag_cells
