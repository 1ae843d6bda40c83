/*
 * Builds and runs the newer backpack popup: its frame, its gold text and its consumables page,
 * while the equipment page's methods stand in their own source. A controller on the root component
 * tells which bag page is in view, and the consumables list follows that controller. Goods flow
 * from the stock through propShowList to the cell renderer and on to the detail view. The stock
 * must be loaded before the pages are built, and the listeners are dropped on closing as well as
 * on destruction.
 */
#include "ui/items/BackpackNew.h"
#include "pay/Purse.h"

#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/items/backpack/BagCells.h"

bool BackpackNew::init() {
    loadResources();
    auto* dispatcher = engine::EventDispatcher::getInstance();
    curiosPage.listen();
    goldListener = dispatcher->addCustomEventListener("EVENT_GOLD_NUM_UPDATE", [this](engine::EventCustom* event) {
        const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
        if (inner && inner->getEventName() == "gold_num_update") setGoldNum();
    });
    return true;
}

BackpackNew::~BackpackNew() {
    removeListeners();
}

// May run twice, from close() and from the destructor. The pointer is cleared as it is read, so a
// removed listener is not passed on again.
void BackpackNew::removeListeners() {
    auto* dispatcher = engine::EventDispatcher::getInstance();
    curiosPage.stopListening();
    dispatcher->removeEventListener(std::exchange(goldListener, nullptr));
}

void BackpackNew::close() {
    removeListeners();
    SinglePopup::close();
}

void BackpackNew::show(bool visible) {
    // Does nothing unless this popup is the current one and has a view.
    if (current() == this && view()) view()->setVisible(visible);
}

void BackpackNew::loadResources() {
    root = openComponent("BeibaoNewUI", "view_beiBaoUI", {.backKey = false});
    show(false);
    bindClick(root->getChild("btn_fanHui"), [this] { close(); });
    equipView = dynamic_cast<ui::Component*>(root->getChild("view_zhuangBei"));
    propView = dynamic_cast<ui::Component*>(root->getChild("view_daoJu"));
    if (ui::Object* gold = root->getChild("view_yuanBao")) goldText = gold->getChild("text_yuanBaoShu");
    if (auto* background = root->getChild<ui::Loader>("load_bg"))
        background->setURL("MissingDefaults/Backpack/bg_1.png");
    if (auto* tabs = root->getChild<ui::List>("list_fenLei")) {
        tabs->setSelectedIndex(0);
        // Tabs 1 to 3 reload the consumables list when tapped. The 0 they pass has no influence,
        // because setPropShowList() reads the page from the root's controller.
        for (int tab = 1; tab <= 3; ++tab)
            if (ui::Object* button = tabs->getChildAt(tab)) bindClick(button, [this] { setPropShowList(0); });
    }
    // The filter is reset before the first load, so each opening starts from the default order and
    // choices.
    equipFilter = {};
    stock.loadEquipmentData(equipFilter);
    stock.loadPropData();
    stock.loadCruiosaData();
    loadGoodListView();
    setGoldNum();
}

void BackpackNew::loadGoodListView() {
    loadEquipmentView();
    loadPropView();
    curiosPage.load(dynamic_cast<ui::Component*>(root->getChild("view_zhenBao")), lifetime);
}

void BackpackNew::setGoldNum() {
    if (current() != this || !view() || !goldText || !goldText->isVisible()) return;
    goldText->setText(purse::goldText());
}

void BackpackNew::updateLayer() {
    // Loading with the present filter keeps the player's order, quality and type choices across an
    // update.
    stock.loadEquipmentData(equipFilter);
    stock.loadPropData();
    stock.loadCruiosaData();
    curiosPage.refresh();
    setPropShowList(propCategoryList ? propCategoryList->getSelectedIndex() : 0);
}

// ---- The consumables

void BackpackNew::loadPropView() {
    if (!propView) return;
    propDetail = std::make_unique<DetailView>();
    propList = propView->getChild<ui::List>("list_wuPin");
    // At building time the first consumables page is taken directly, without asking the controller
    // that later calls go by.
    propShowList = stock.props(BackpackNewStock::kFirstPropPage);
    propList->setItemRenderer([this](int index, ui::Object* cell) { loadPropList(index, cell); });
    propList->setVirtual();
    propList->setNumItems(static_cast<int>(propShowList.size()));
    propCategoryList = propView->getChild<ui::List>("list_fenLei");
    if (propCategoryList) {
        propCategoryList->setSelectedIndex(0);
        propCategoryList->addListener(
            ui::EventType::ClickItem, [this](ui::Event& event) { setPropShowList(event.index); }, this);
    }
    propInfo = propView->getChild("view_info");
    propDetail->loadDetailView(dynamic_cast<ui::Component*>(propInfo));
    if (propShowList.empty())
        propInfo->setVisible(false);
    else
        propList->setSelectedIndex(0);
    propList->setNumItems(bag_cells::count(propShowList.size()));
}

// The argument is ignored: what to list comes from the page of "ctrl_bagType", or page 0 if the
// root or the controller is missing. A page outside the consumables yields an empty list from the
// stock.
void BackpackNew::setPropShowList(int) {
    const ui::Controller* page = root ? root->getController("ctrl_bagType") : nullptr;
    propShowList = stock.props(page ? page->getSelectedIndex() : 0);
    if (!propList) return;
    propList->setNumItems(bag_cells::count(propShowList.size()));
    if (propShowList.empty()) {
        if (propInfo) propInfo->setVisible(false);
    } else {
        // Brings the details back after an empty page has hidden them.
        if (propInfo) propInfo->setVisible(true);
        // Has to precede the refresh, during which loadPropList() fills the details from the item
        // at the selected index.
        propList->setSelectedIndex(0);
        propList->scrollToView(0);
    }
    propList->refreshVirtualList();
}

void BackpackNew::loadPropList(int index, ui::Object* cell) {
    if (!bag_cells::fill(cell, index, propShowList.size())) return;
    // Copied so that the click handler keeps its item after propShowList has been replaced by
    // another page.
    const GoodData item = propShowList[index];
    bag_cells::write(cell, "n2", item.amountText);
    if (auto* picture = cell->getChild<ui::Loader>("n1")) picture->setURL(item.iconPath);
    if (index == propList->getSelectedIndex()) propDetail->setDetailView(item);
    bindClick(cell, [this, item] { propDetail->setDetailView(item); });
}
