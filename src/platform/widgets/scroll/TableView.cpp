/*
 * Keeps cells only for the stretch in view and takes them from the data source as the list moves.
 * Each arrange measures the list if starts_ is empty, retires cells that have left the view, fills
 * the gaps and makes room for the bar. Retired cells wait in spare_ until the source asks for one
 * through dequeueCell.
 */
#include "platform/widgets/scroll/TableView.h"

#include <algorithm>

namespace widgets {

using engine::Size;

TableView* TableView::create(TableViewDataSource* source, Size size) {
    auto* table = engine::create<TableView>();
    table->source_ = source;
    table->setContentSize(size);
    return table;
}

void TableView::reloadData() {
    while (!shown_.empty()) retire(shown_.begin()->first);
    starts_.clear();
    arrange();
}

void TableView::updateCellAtIndex(int index) {
    if (shown_.contains(index)) retire(index);
    // The measured starts_ stay as they are, so a cell whose length has changed needs reloadData.
    arrange();
}

TableViewCell* TableView::dequeueCell() {
    if (spare_.empty()) return nullptr;
    TableViewCell* cell = spare_.back();
    // The spare list may hold the last reference, which the pop below drops.
    cell->keepUntilFrameEnd();
    spare_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int index) const {
    const auto found = shown_.find(index);
    return found == shown_.end() ? nullptr : found->second.get();
}

void TableView::retire(int index) {
    // The index must be among the shown cells. The reference moves over before the removal, so the
    // cell outlives it.
    spare_.push_back(shown_.extract(index).mapped());
    removeChild(spare_.back());
}

Size TableView::arrange() {
    // A source that asks for the scroll range while it is filling a cell ends up here again, and
    // gets the view's size.
    if (!source_ || filling_) return getContentSize();
    filling_ = true;
    if (starts_.empty()) {
        starts_ = {0};
        for (int i = 0, count = source_->numberOfCellsInTableView(this); i < count; ++i)
            starts_.push_back(starts_.back() + along(source_->tableCellSizeForIndex(this, i)));
    }
    const float from = along(getScrollOffset()), to = from + along(getContentSize());
    // With four cells of 30, offset 45 and a view of 50, first is 1 and end is 4. An overdrag
    // before the start would give -1, hence the max.
    const int first = std::max(static_cast<int>(std::ranges::upper_bound(starts_, from) - starts_.begin()) - 1, 0);
    const int end = static_cast<int>(std::lower_bound(starts_.begin(), starts_.end() - 1, to) - starts_.begin());
    // Loops over a copy, since retire takes entries out of shown_.
    for (const auto& [index, cell] : std::map(shown_)) {
        if ((index < first || index >= end) && !holdsFinger(cell)) retire(index);
    }
    for (int index = first; index < end; ++index) {
        TableViewCell* cell = shown_.contains(index) ? nullptr : source_->tableCellAtIndex(this, index);
        if (!cell) continue;
        cell->index_ = index;
        cell->setContentSize(source_->tableCellSizeForIndex(this, index));
        shown_[index] = cell;
        addChild(cell);
        cell->placeTopLeft(onAxis(starts_[static_cast<size_t>(index)]));
    }
    std::vector<Widget*> cells;
    for (const auto& [index, cell] : shown_) cells.push_back(cell);
    keepClearOfTheBar(cells, starts_.back());
    filling_ = false;
    return isHorizontal() ? Size(starts_.back(), getHeight()) : Size(getWidth(), starts_.back());
}

void TableView::onClicked() {
    const engine::Vec2 point = convertToNodeSpace(getTouchEndPosition());
    const float distance = along(engine::Vec2(point.x, getHeight() - point.y) + getScrollOffset());
    const auto index = std::ranges::upper_bound(starts_, distance) - starts_.begin() - 1;
    TableViewCell* cell = cellAtIndex(static_cast<int>(index));
    if (cell && delegate_) delegate_->tableCellTouched(this, cell);
}

}  // namespace widgets
