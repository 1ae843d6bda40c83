#pragma once

#include <map>
#include <memory>

#include "platform/ui/Ui.h"
#include "ui/common/Popup.h"

namespace engine {
class CustomListener;
}
struct SelectBoxData;
struct SelectItemData;

/// An optional box: the player ticks as many of its goods as the box allows, may buy more picks for gold, and opens it.
/// The service charges the picks bought. Only its own buttons close it.
class SelectBox : public SinglePopup<SelectBox> {
public:
    bool init() override { return true; }
    /// Builds the screen for the box; a second call on an open screen changes nothing.
    bool init(std::shared_ptr<SelectBoxData> data);
    ~SelectBox() override;
    void close() override;

    int getPickedCount() const { return pickedCount; }

private:
    void loadResource();
    void initListFromResponse();
    void refreshUI();
    void setItemNode(ui::Object* row, const SelectItemData& item, int position);
    void onItemCheckClick(ui::Object* tick, int position, int goodsId);
    void refreshConfirmButton();
    void openExtraSelectLayer();
    void onExtraPickConfirm();
    void openBoxToServer();
    /// After an open: the gold is asked for again.
    void closeLayer();
    void removeRefreshListener();

    std::shared_ptr<SelectBoxData> boxData;
    ui::List* itemList = nullptr;
    ui::Object* countText = nullptr;
    ui::Object* confirmButton = nullptr;
    int pickedCount = 0;
    /// What the picks bought here cost.
    int extraCost = 0;
    /// By position: the goods of a ticked item, 0 for one ticked and unticked again.
    std::map<int, int> picks;
    engine::CustomListener* refreshListener = nullptr;
};
