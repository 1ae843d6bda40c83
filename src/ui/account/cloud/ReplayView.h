/*
 * Declares the list popup, which is its own table's data source and delegate and also listens to
 * the mouse, so the table and the input code call straight back into it.
 */
#pragma once

#include "platform/widgets/scroll/TableView.h"
#include "ui/common/Popup.h"

/// The list of the replays that `ReplayController` has fetched.
class ReplayView : public SinglePopup<ReplayView>,
                   widgets::TableViewDataSource,
                   widgets::TableViewDelegate,
                   MouseDelegate {
public:
    void open(engine::Node* parent);
    void reload();
    bool popView() override;

private:
    void refreshTabs();

    int numberOfCellsInTableView(widgets::TableView*) override;
    engine::Size tableCellSizeForIndex(widgets::TableView*, int) override { return cellTemplate->getContentSize(); }
    widgets::TableViewCell* tableCellAtIndex(widgets::TableView*, int index) override;
    void tableCellTouched(widgets::TableView*, widgets::TableViewCell* cell) override;
    void mouseMove(engine::Vec2 point) override;
    void mouseScroll(float amount, engine::Vec2 point) override;

    engine::Ref<widgets::Widget> cellTemplate;
    // Null until `open` has built the table; `reload` and the mouse methods use it unchecked, so
    // they need an opened view.
    widgets::TableView* table = nullptr;
};
