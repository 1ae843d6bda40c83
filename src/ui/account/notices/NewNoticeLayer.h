#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene/Layer.h"
#include "platform/widgets/scroll/TableView.h"

/// The start-up notice of the web service, as a table of lines.
class NewNoticeLayer : public engine::LayerColor, public widgets::TableViewDataSource {
public:
    static constexpr int kTag = 8888;
    /// Whether the notice's reply adds the layer to the main scene. This edition leaves it off.
    static inline bool wanted = false;

    NewNoticeLayer();
    static NewNoticeLayer* create() { return engine::create<NewNoticeLayer>(); }

    /// Toggles the "don't show again" tick.
    void pressChooseBtn();
    void pressCloseBtn();

    int numberOfCellsInTableView(widgets::TableView*) override { return static_cast<int>(lines.size()) + 1; }
    engine::Size tableCellSizeForIndex(widgets::TableView* table, int index) override;
    widgets::TableViewCell* tableCellAtIndex(widgets::TableView* table, int index) override;

private:
    void initInterfaceElements();

    std::vector<std::string> lines;  ///< The title first.
    engine::Node* tick = nullptr;
};
