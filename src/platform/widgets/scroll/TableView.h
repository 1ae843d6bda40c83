#pragma once

#include <map>

#include "platform/widgets/scroll/ScrollView.h"

namespace widgets {

class TableView;

class TableViewCell : public Widget {
public:
    static TableViewCell* create() { return engine::create<TableViewCell>(); }
    int getIdx() const { return index_; }

private:
    friend class TableView;
    int index_ = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual engine::Size tableCellSizeForIndex(TableView* table, int index) = 0;
    /// Fills the table's `dequeueCell()`, or a new cell when that is null.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int index) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

/// A list, filled from the top or the left, that holds only the cells in view.
class TableView : public ScrollView {
public:
    /// The source must outlive the table. The cells are read at the first paint, or by `reloadData`.
    static TableView* create(TableViewDataSource* source, engine::Size size);

    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    void reloadData();
    void updateCellAtIndex(int index);
    TableViewCell* dequeueCell();
    /// Null when it is out of view.
    TableViewCell* cellAtIndex(int index) const;

protected:
    engine::Size arrange() override;
    float contentLift() const override { return 0; }
    void onClicked() override;
    bool heedsGuide() const override { return false; }
    bool refusesStep(float distance) const override { return isGuideShown() && distance > kGuideSlack; }

private:
    void retire(int index);

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    std::vector<float> starts_;  // one more than there are cells
    std::map<int, engine::Ref<TableViewCell>> shown_;
    std::vector<engine::Ref<TableViewCell>> spare_;
    bool filling_ = false;
};

}  // namespace widgets
