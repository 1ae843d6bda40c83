/*
 * Builds and runs the backpack popup with its equipment, consumables and curios pages. The stock
 * gathers the player's goods, each page copies the category in view into its own show list, and a
 * virtual list asks a row renderer to draw from that copy. Drawing the selected row or tapping a
 * row fills that page's detail view. Resources load before the listeners are added, and the
 * listeners come off both on closing and on destruction.
 */
#include "ui/items/Backpack.h"
#include "pay/Purse.h"

#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/items/backpack/BagCells.h"

bool Backpack::init() {
    loadResources();
    auto* dispatcher = engine::EventDispatcher::getInstance();
    curiosPage.listen();
    // The game event carries a second event as its user data, and the inner name decides: the gold
    // text is rewritten only for "gold_num_update". A missing inner event is ignored.
    goldNumListener = dispatcher->addCustomEventListener("EVENT_GOLD_NUM_UPDATE", [this](engine::EventCustom* event) {
        const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
        if (inner && inner->getEventName() == "gold_num_update") setGoldNum();
    });
    return true;
}

Backpack::~Backpack() {
    removeListeners();
}

// Runs from close() and again from the destructor. The exchange leaves goldNumListener null, so
// the second run does not hand an already removed listener to the dispatcher.
void Backpack::removeListeners() {
    auto* dispatcher = engine::EventDispatcher::getInstance();
    curiosPage.stopListening();
    dispatcher->removeEventListener(std::exchange(goldNumListener, nullptr));
}

void Backpack::close() {
    // The listeners go first, so that no gold event calls back into a popup that is being closed.
    removeListeners();
    SinglePopup::close();
}

void Backpack::show(bool visible) {
    if (view()) view()->setVisible(visible);
}

void Backpack::loadResources() {
    ui::Component* root = openComponent("BeiBaoUI", "view_beiBaoUI", {.backKey = false});
    show(false);
    bindClick(root->getChild("btn_fanHui"), [this] { close(); });
    equipmentView = dynamic_cast<ui::Component*>(root->getChild("view_zhuangBei"));
    propView = dynamic_cast<ui::Component*>(root->getChild("view_daoJu"));
    goldText = part("view_yuanBao/text_yuanBaoShu");
    if (auto* background = root->getChild<ui::Loader>("load_bg"))
        background->setURL("MissingDefaults/Backpack/bg_1.png");
    if (auto* tabs = root->getChild<ui::List>("list_fenLei")) tabs->setSelectedIndex(0);

    // The stock has to be filled before the pages are built, because loadEquipmentView() and
    // loadPropView() read their first category from it straight away.
    stock.loadEquipmentData();
    stock.loadPropData();
    stock.loadCruiosaData();
    loadEquipmentView();
    loadPropView();
    curiosPage.load(dynamic_cast<ui::Component*>(root->getChild("view_zhenBao")), lifetime);
    setGoldNum();
}

// ---- The three pages

void Backpack::loadEquipmentView() {
    if (!equipmentView) return;
    equipDetailView = std::make_unique<DetailView>();
    equipItemList = equipmentView->getChild<ui::List>("list_wuPin");
    equipItemList->setItemRenderer([this](int index, ui::Object* row) { loadEquipList(index, row); });
    equipItemList->setVirtual();
    equipItemList->setNumItems(static_cast<int>(equipShowList.size()));
    equipCategoryList = equipmentView->getChild<ui::List>("list_fenLei");
    equipCategoryList->setSelectedIndex(0);
    equipCategoryList->addListener(
        ui::EventType::ClickItem, [this](ui::Event& event) { setEquipShowList(event.index); }, this);
    equipInfoView = equipmentView->getChild("view_info");
    equipDetailView->loadDetailView(dynamic_cast<ui::Component*>(equipInfoView));
    // Comes last because it needs the item list, the info view that it hides for an empty
    // category, and the detail view that the renderer fills for the selected row.
    setEquipShowList(0);
}

void Backpack::loadPropView() {
    if (!propView) return;
    propDetailView = std::make_unique<DetailView>();
    propItemList = propView->getChild<ui::List>("list_wuPin");
    propShowList = stock.props(0);
    propItemList->setItemRenderer([this](int index, ui::Object* row) { loadPropList(index, row); });
    propItemList->setVirtual();
    propItemList->setNumItems(static_cast<int>(propShowList.size()));
    propCategoryList = propView->getChild<ui::List>("list_fenLei");
    propCategoryList->setSelectedIndex(0);
    propCategoryList->addListener(
        ui::EventType::ClickItem, [this](ui::Event& event) { setPropShowList(event.index); }, this);
    propInfoView = propView->getChild("view_info");
    propDetailView->loadDetailView(dynamic_cast<ui::Component*>(propInfoView));
    if (propShowList.empty())
        propInfoView->setVisible(false);
    else
        propItemList->setSelectedIndex(0);
    // The list is given bag_cells::count() cells rather than one per item. Cells without an item
    // are turned away by bag_cells::fill() in loadPropList().
    propItemList->setNumItems(bag_cells::count(propShowList.size()));
}

// Copies the category first and touches widgets second, so the renderer already sees the new items
// when the list is resized. Without an item list only the copy is made.
void Backpack::setEquipShowList(int category) {
    equipShowList = stock.equipment(category);
    if (!equipItemList) return;
    equipItemList->setNumItems(bag_cells::count(equipShowList.size()));
    if (equipShowList.empty()) {
        equipInfoView->setVisible(false);
    } else {
        // Selecting index 0 before the refresh matters: loadEquipList() passes the item at the
        // selected index to the detail view, so the refresh also shows the first piece's details.
        equipItemList->setSelectedIndex(0);
        equipItemList->scrollToView(0);
    }
    equipItemList->refreshVirtualList();
}

void Backpack::setPropShowList(int category) {
    propShowList = stock.props(category);
    if (!propItemList) return;
    propItemList->setNumItems(bag_cells::count(propShowList.size()));
    if (propShowList.empty()) {
        propInfoView->setVisible(false);
    } else {
        propItemList->setSelectedIndex(0);
        propItemList->scrollToView(0);
    }
    propItemList->refreshVirtualList();
}

void Backpack::setGoldNum() {
    // The text is written only while this popup is the current one and the gold label is visible.
    // This also covers a layout that has no such label.
    if (current() != this || !view() || !goldText || !goldText->isVisible()) return;
    goldText->setText(purse::goldText());
}

// ---- Rows

void Backpack::loadEquipList(int index, ui::Object* row) {
    // A false result ends the drawing here, which keeps an index past the last item from reaching
    // equipShowList.
    if (!bag_cells::fill(row, index, equipShowList.size())) return;
    // A copy, which the click handler below captures as well, since equipShowList is replaced
    // whenever the category changes.
    const GoodData data = equipShowList[index];
    bag_cells::setPage(row, "ctrl_actName", data.holderName.empty() ? 0 : 1);
    if (!data.holderName.empty())
        if (ui::Object* holder = row->getChild("view_actorName"))
            bag_cells::write(holder, "text_name", data.holderName);
    if (auto* picture = row->getChild<ui::Loader>("n1")) picture->setURL(data.iconPath);
    // Page 1 is for a piece without a level text, page 0 for one that has it. The holder's
    // controller above runs the other way round: 0 without a holder, 1 with one.
    bag_cells::setPage(row, "ctrl_lv", data.amountText.empty() ? 1 : 0);
    if (!data.amountText.empty()) bag_cells::write(row, "n3", data.amountText);
    if (index == equipItemList->getSelectedIndex()) equipDetailView->setDetailView(data);
    bindClick(row, [this, data] { equipDetailView->setDetailView(data); });
}

void Backpack::loadPropList(int index, ui::Object* row) {
    if (!bag_cells::fill(row, index, propShowList.size())) return;
    const GoodData data = propShowList[index];
    if (auto* picture = row->getChild<ui::Loader>("n1")) picture->setURL(data.iconPath);
    bag_cells::write(row, "n2", data.amountText);
    if (index == propItemList->getSelectedIndex()) propDetailView->setDetailView(data);
    bindClick(row, [this, data] { propDetailView->setDetailView(data); });
}

// Rereads the goods and draws both lists again in the category that was chosen. The selection and
// the scroll position return to the first item. A page that was not built has no category list and
// is passed over.
void Backpack::updateLayer() {
    stock.loadEquipmentData();
    stock.loadPropData();
    stock.loadCruiosaData();
    curiosPage.refresh();
    if (propCategoryList) setPropShowList(propCategoryList->getSelectedIndex());
    if (equipCategoryList) setEquipShowList(equipCategoryList->getSelectedIndex());
}
