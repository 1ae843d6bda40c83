#pragma once

#include <functional>
#include <string>

#include "platform/engine/input/LongPress.h"
#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"

class HistoryGood;
struct GoodAttr;
namespace widgets {
class ListView;
}

/// What the buy and the sell screen share: two pages of goods, beside a general and what he wears.
class TradeScreen_yv : public Popup {
public:
    static constexpr int kZOrder = 60;

    /// Every opening starts with the equipment page and the first general.
    void show(bool visible);
    /// Moves the open screen there, once for each opening.
    void addParent(engine::Node* parent);
    void close() override;
    /// Closes, and in a story scene brings the menu bar back.
    void CloseScreen();

protected:
    TradeScreen_yv(std::string layout, std::string equipmentList);

    virtual void initcsbFiles();
    // Each fills its list, which is empty.
    virtual void GenerateArmorList() = 0;
    virtual void GenerateSupplyList() = 0;
    void ChangeActor();

    void refill(widgets::ListView* list);
    /// After a deal: the list anew at the same scroll position, and the panel.
    void refresh(widgets::ListView* list);

    /// The row of one of the row layouts.
    static engine::Ref<widgets::Widget> loadRow(const std::string& file);
    /// Appends a copy of `model`. A press that lasts into a later second counts as a hold.
    widgets::Widget* addRow(widgets::ListView* list, const widgets::Widget& model, std::function<void()> onTap,
                            std::function<void()> onHold);
    /// A row of a consumable, whose details open on a hold.
    widgets::Widget* addSupplyRow(const widgets::Widget& model, const GoodAttr& item, int price,
                                  std::function<void()> onTap);
    static void setCell(widgets::Widget* row, const char* name, const std::string& text);
    static std::string pictureOf(const HistoryGood& piece);
    void showDetail(HistoryGood& piece);
    /// A question inside the screen, so that it closes with it. While it shows, Back is its Cancel.
    void ask(const std::string& question, std::function<void()> onConfirm);

    widgets::ListView* armorList = nullptr;
    widgets::ListView* supplyList = nullptr;
    /// Set while a shared dialog asks on this screen's behalf; takes it away.
    std::function<void()> dismissDialog;
    int armyPosition = 0;

private:
    void showPage(bool equipment);
    void stepGeneral(int step);
    void showWorn(int slot, HistoryGood& worn);

    std::string layoutFile, equipmentListName;
    /// Shared by the rows of both lists: only the latest touch counts.
    engine::LongPress press;
    PanelBack questionBack;
    bool attached = false;
};
