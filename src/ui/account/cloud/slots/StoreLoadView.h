#pragma once

#include "platform/widgets/scroll/TableView.h"
#include "ui/common/Popup.h"

/// The panel of the slot screen. It holds no slot data: every cell asks `StoreLoadController`.
class StoreLoadView : public Popup,
                      public MouseDelegate,
                      private widgets::TableViewDataSource,
                      private widgets::TableViewDelegate {
public:
    void show(bool visible);
    void reload();
    void setListViewTouch(bool enabled);
    /// Puts the panel where it comes to rest, and gives the top cell's place on the screen.
    engine::Rect getFirstCellRect();

    bool popView() override;
    void mouseScroll(float amount, engine::Vec2 point) override;

private:
    void initcsbFiles();
    void addTable();
    void offerAutomaticSave(std::string_view button, int slot, bool exists);

    int numberOfCellsInTableView(widgets::TableView* table) override;
    engine::Size tableCellSizeForIndex(widgets::TableView* table, int row) override;
    widgets::TableViewCell* tableCellAtIndex(widgets::TableView* table, int row) override;
    void tableCellTouched(widgets::TableView* table, widgets::TableViewCell* cell) override;

    engine::Ref<widgets::Widget> cellTemplate_;
    widgets::TableView* table_ = nullptr;
};
