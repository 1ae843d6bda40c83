/*
 * Runs the filter drop-down and the filtered list that tabs of the training screen share.
 * showFilteredList fills the list through the caller's load and render, then rebuilds the choices;
 * picking one stores the filter, loads again and closes the drop-down.
 */
#include "ui/generals/training/TrainingParts.h"

#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"

namespace training {
namespace {

// The numbers serve as pages of both controllers, so the two must keep the same page order.
enum DropDownPage { kClosed, kOpen };

}  // namespace

void toggleDropDown(ui::Component* panel, ui::Component* button) {
    ui::Controller* shown = button->getController("ctrl_selectType");
    if (!shown) return;
    const int page = shown->getSelectedIndex();
    // On a page other than these two nothing is switched, so panel and button don't drift apart.
    if (page != kClosed && page != kOpen) return;
    const int next = page == kClosed ? kOpen : kClosed;
    button->setPage("ctrl_selectType", next);
    panel->setPage("c1", next);
}

void closeDropDown(ui::Component* panel, ui::Component* button) {
    button->setPage("ctrl_selectType", kClosed);
    panel->setPage("c1", kClosed);
}

}  // namespace training

void CharactorTrainViewImpl::showFilteredList(ui::Component* panel, int categoryType, const char* readyTitle,
                                              int& filter, PanelBack& dropDownBack, std::function<int()> load,
                                              std::function<void(int, ui::Object*)> render) {
    auto* list = hub::child<ui::List>(panel, "n132");
    list->setItemRenderer(std::move(render));
    list->setVirtual();
    list->setNumItems(load());
    list->refreshVirtualList();

    auto* button = hub::child<ui::Component>(panel, "btn_shaiXuan1");
    onClick(button, [panel, button] { training::toggleDropDown(panel, button); });
    dropDownBack.watchPages(panel, panel->getController("c1"), training::kClosed,
                            [button] { button->setPage("ctrl_selectType", training::kClosed); });
    auto* choices = hub::child<ui::List>(panel, "list_shaiXuan1");
    choices->removeChildrenToPool();
    // The filter is held by reference, so it must outlive the handlers. It is stored before load
    // runs because load reads it; picking the current choice again just closes the drop-down.
    const auto choose = [panel, button, list, &filter, load](int value, const std::string& title) {
        if (filter != value) {
            button->setText(title);
            filter = value;
            list->setNumItems(load());
            list->refreshVirtualList();
        }
        training::closeDropDown(panel, button);
    };
    for (int row = 0; row < qvData->dicPeiyangclass.size(); ++row) {
        const TrainSort& category = qvData->dicPeiyangclass[row];
        if (category.type != categoryType || category.display != 1) continue;
        ui::Object* entry = choices->addItemFromPool();
        entry->setText(category.name);
        // The category's id, less one, stands for a row of the table.
        onClick(entry, [choose, category] { choose(category.id - 1, category.name); });
    }
    ui::Object* ready = choices->addItemFromPool();
    ready->setText(LL(readyTitle));
    // readyTitle is kept as a bare pointer, so it must name a string that outlives the handler, as
    // a literal does.
    onClick(ready, [choose, readyTitle] { choose(kOnlyReady, LL(readyTitle)); });
    ui::Object* all = choices->addItemFromPool();
    all->setText(LL("quanbu"));
    onClick(all, [choose] { choose(kEveryOne, LL("quanbu")); });
}
