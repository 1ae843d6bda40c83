/*
 * Runs the layer that narrows the codex list by two classes. A click in the layer changes only the
 * pending values; applyFilter() copies them into `selectClass1` and `selectClass2`, which the
 * sorting methods read, and cancelling brings back the values from when the layer was opened.
 */
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "ui/codex/IllustratedView.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr float kNothingLeftSeconds = 2;

}  // namespace

void IllustratedView::initSelectScreenLayer() {
    filter.pendingClass1 = filter.openedClass1 = selectClass1;
    filter.pendingClass2 = filter.openedClass2 = selectClass2;
    ui::Object* layer = ui::require(listPanel, "n18");
    ui::require<ui::Loader>(layer, "n0")->setURL("fgui/bg_tj09.png");

    const Illustrate* category = qvData->dicTujianClass.row(curType);
    // `pending` must refer to something that outlives this call, since the click handlers keep the
    // reference. Both calls below pass members of `filter`. Without a class list the old cells are
    // still removed, so no classes of another type remain.
    const auto fill = [this, layer](const char* listName, const std::map<int, std::string>* classes, int32_t& pending) {
        auto* list = ui::require<ui::List>(layer, listName);
        list->removeChildrenToPool();
        if (!classes) return;
        for (const auto& [value, name] : *classes) {
            ui::Object* cell = list->addItemFromPool();
            ui::require(cell, "n5")->setText(name);
            ui::require(cell, "n6")->setText(name);
            if (auto* button = dynamic_cast<ui::Button*>(cell)) button->setSelected(value == pending);
            bindSilentClick(cell, [&pending, value] { pending = value; });
        }
    };
    fill("n2", category ? &category->class1list : nullptr, filter.pendingClass1);
    fill("n6", category ? &category->class2list : nullptr, filter.pendingClass2);

    bindSilentClick(ui::require(layer, "n9"), [this] { applyFilter(); });
    // Restoring is needed because a rejected choice has already been written to the selection. If
    // the layer opened with -1 and class 3 matched nothing, cancelling turns the 3 back into -1.
    const auto cancel = [this] {
        selectClass1 = filter.openedClass1;
        selectClass2 = filter.openedClass2;
        listPanel->setPage("c1", 0);
    };
    bindSilentClick(ui::require(layer, "n8"), cancel);
    filterBack.watch(layer, cancel);
}

void IllustratedView::applyFilter() {
    // The selection must change before the trial below, because the sorting methods take no filter
    // of their own and read these two members.
    selectClass1 = filter.pendingClass1;
    selectClass2 = filter.pendingClass2;
    EntryMap left;
    switch (curType) {
        case COLLECT_GENERALS: left = sortCharactor(); break;
        case COLLECT_EQUIPMENT: left = sortEquipment(); break;
        case COLLECT_ITEMS: left = sortItem(); break;
        default: break;
    }
    // An empty result keeps the layer open and the old list on show, so the user can choose again.
    // An unknown type also ends here.
    if (left.empty()) {
        // The rejected choice stays in force until the next tab or type resets it.
        GlobalPrompt::showGlobalPrompt("没有获得当前筛选项，请重新筛选！", {}, kNothingLeftSeconds);
        return;
    }
    updateItemListUI();
    listPanel->setPage("c1", 0);
}
