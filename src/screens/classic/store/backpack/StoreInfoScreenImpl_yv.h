#pragma once

#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"

class HistoryGood;
namespace widgets {
class ListView;
}

/// The backpack (bei bao): the gold, the treasures (zhen pin), the equipment (zhuang bei) and the items (dao ju).
class StoreInfoScreenImpl_yv : public SinglePopup<StoreInfoScreenImpl_yv> {
public:
    static constexpr int kZOrder = 50;

    /// On the treasure tab. The lists are built once for each opening.
    void show();
    void close() override;

private:
    enum Tab { kTreasures, kEquipment, kItems };

    void initcsbFiles();
    void selectTab(Tab tab);
    void initZhenPinList();
    void initZhuangbeiList();
    void addZhuangbeiData(const widgets::Widget* model, HistoryGood* good, int holder);
    void initDaojuList();
    void showTreasure(int goldId);
    void CloseScreen();

    widgets::Widget* equipmentPage_ = nullptr;
    widgets::Widget* itemsPage_ = nullptr;
    /// Back closes a treasure's tip alone, as a tap on it does.
    PanelBack treasureTip_;
};
