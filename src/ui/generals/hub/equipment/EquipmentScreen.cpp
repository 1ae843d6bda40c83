/*
 * Opens the equipment view for one slot of a general and lists the pieces from the store room that
 * he can wear there. init records the general and the slot before the panels are first built,
 * because the list and the detail panel both depend on them. loadEquipmentData turns the store
 * into shownGoods by slot, order, quality and class, and the virtual list draws its cells from
 * that vector by index. The sort button, the two drop-downs and a change of equipment all come
 * back to loadEquipmentData, and a tap on a cell passes the piece to setDetailView.
 */
#include <algorithm>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/equipment/ZhuangbeiViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 130;
constexpr int kQualities = 6;
enum DropDown { kClosed, kOpen };
constexpr const char* kOrderTitle = "获得时间";
constexpr const char* kQualityTitle = "品 质";

/// The goods type that each kind of slot takes: weapon, armour, assist item.
int goodsTypeOf(int kind) {
    // Kinds count from 1 and the array from 0, so kind 2 reads index 1, the armour. A kind outside
    // 1 to 3 gives 0 instead of reading past the array.
    constexpr int kTypes[] = {GoodAttr::kWeapon, GoodAttr::kArmor, GoodAttr::kAssist};
    return kind >= 1 && kind <= 3 ? kTypes[kind - 1] : 0;
}

void setSwitch(ui::Object* button, int page) {
    // A button that is no component, or lacks this controller, is left as it is.
    if (auto* component = dynamic_cast<ui::Component*>(button))
        if (ui::Controller* controller = component->getController("ctrl_selectType"))
            controller->setSelectedIndex(page);
}

}  // namespace

ZhuangbeiViewNew* ZhuangbeiViewNew::getInstance() {
    return singleNode<ZhuangbeiViewNew>();
}

ZhuangbeiViewNew* ZhuangbeiViewNew::current() {
    // Gives the slot's content without creating a view, unlike getInstance, so it can be null.
    return singleNodeSlot<ZhuangbeiViewNew>();
}

void ZhuangbeiViewNew::init(HistoryActor* general, int kind) {
    // Both fields come first, since loadResource fills the panels from them. On a view that is
    // already loaded only the fields change here; the panels follow at the next loadAllPanel.
    equipGeneral = general;
    slotKind = kind;
    if (!view) loadResource();
}

bool ZhuangbeiViewNew::isCanUse(HistoryActor* general, HistoryGood* good) {
    return general && good && Outfitter(*general, ScreenGeneration::Newer).isCanUse(*good);
}

void ZhuangbeiViewNew::loadResource() {
    // Only a tap beside the panels closes it.
    openView("view_erji_zhuangBei", kOrder, false);
    onClick(child(view, "mask"), [this] { close(); });
    // The callback turns the button's switch back to closed, so that it does not go on showing an
    // open drop-down when the page is closed by another way than the button. The class drop-down
    // below works alike.
    qualityBack.watchPages(view, view->getController("c3"), kClosed,
                           [this] { setSwitch(child(view, "btn_shaiXuan2"), kClosed); });
    classBack.watchPages(view, view->getController("c4"), kClosed,
                         [this] { setSwitch(child(view, "btn_shaiXuan3"), kClosed); });
    loadSeidPanel();
    loadLeftPanel();
    loadRightPanel();
}

void ZhuangbeiViewNew::close() {
    closeView();
    // The shared slot is cleared only while it still points to this view, so closing an old one
    // cannot drop a newer one.
    if (current() == this) singleNodeSlot<ZhuangbeiViewNew>() = nullptr;
}

void ZhuangbeiViewNew::loadAllPanel() {
    updateEquipPanel();
    loadRightPanel();
}

void ZhuangbeiViewNew::loadLeftPanel() {
    auto* list = child<ui::List>(view, "list_equip");
    list->setVirtual();
    // The renderer must be in place before updateEquipPanel sets the real count, as it is what
    // fills the cells.
    list->setItemRenderer([this](int index, ui::Object* item) { loadEquipList(index, item); });
    list->setNumItems(0);
    updateEquipPanel();
    view->setPage("c1", 0);
}

void ZhuangbeiViewNew::updateEquipPanel() {
    loadEquipmentData();
    auto* list = child<ui::List>(view, "list_equip");
    list->setNumItems(static_cast<int>(shownGoods.size()));
    list->refreshVirtualList();

    ui::Object* order = child(view, "btn_shaiXuan1");
    order->setText(LL(kOrderTitle));
    onClick(order, [this, order] {
        // Flips between 0, the store's own order, and 1, the reverse. Only the order changes and
        // the number of pieces does not, so the list is redrawn without setting its count again.
        reverseOrder = 1 - reverseOrder;
        setSwitch(order, reverseOrder);
        loadEquipmentData();
        child<ui::List>(view, "list_equip")->refreshVirtualList();
    });
    child(view, "btn_shaiXuan2")->setText(LL(kQualityTitle));
    onClick(child(view, "btn_shaiXuan2"), [this] { toggleDropDown("btn_shaiXuan2", "c3"); });
    auto* qualities = child<ui::List>(view, "list_shaiXuan1");
    qualities->removeChildrenToPool();
    // The titles are looked up by number, from "pinzhi0" to "pinzhi5", and the same number is what
    // chooseQuality compares with the quality in the item's row.
    for (int quality = 0; quality < kQualities; ++quality) {
        ui::Object* entry = qualities->addItemFromPool();
        const std::string title = LL(("pinzhi" + std::to_string(quality)).c_str());
        entry->setText(title);
        onClick(entry, [this, quality, title] { chooseQuality(quality, title); });
    }
    ui::Object* allQualities = qualities->addItemFromPool();
    allQualities->setText(LL("quanbu"));
    // -1 stands for no filter, here and for the classes below.
    onClick(allQualities, [this] { chooseQuality(-1, LL("quanbu")); });

    onClick(child(view, "btn_shaiXuan3"), [this] { toggleDropDown("btn_shaiXuan3", "c4"); });
    auto* classes = child<ui::List>(view, "list_shaiXuan2");
    classes->removeChildrenToPool();
    for (const EquipSort& row : qvData->dicZhuangbeiclass) {
        if (row.display != 1) continue;
        ui::Object* entry = classes->addItemFromPool();
        entry->setText(row.name);
        // Id and name are copied into the handler, so it does not depend on the table row after
        // the loop.
        onClick(entry, [this, id = row.id, name = row.name] { chooseClass(id, name); });
    }
    ui::Object* allClasses = classes->addItemFromPool();
    allClasses->setText(LL("quanbu"));
    onClick(allClasses, [this] { chooseClass(-1, LL("quanbu")); });
}

void ZhuangbeiViewNew::refreshList() {
    loadEquipmentData();
    // A filter can change the number of pieces, so the count is set again before the redraw. The
    // data must be rebuilt first, or the list would ask for cells by the old vector.
    auto* list = child<ui::List>(view, "list_equip");
    list->setNumItems(static_cast<int>(shownGoods.size()));
    list->refreshVirtualList();
}

void ZhuangbeiViewNew::toggleDropDown(const char* button, const char* controller) {
    ui::Controller* dropDown = view->getController(controller);
    const int page = dropDown->getSelectedIndex();
    // Any page other than the closed and the open one is left alone. The button's switch is set
    // together with the drop-down so that the two agree.
    if (page != kClosed && page != kOpen) return;
    dropDown->setSelectedIndex(page == kClosed ? kOpen : kClosed);
    setSwitch(child(view, button), page == kClosed ? kOpen : kClosed);
}

// Choosing the filter in force only closes the drop-down.
void ZhuangbeiViewNew::chooseQuality(int quality, const std::string& title) {
    // The title and the list change only if the filter does, but the drop-down closes either way.
    if (quality != qualityFilter) {
        child(view, "btn_shaiXuan2")->setText(title);
        qualityFilter = quality;
        refreshList();
    }
    view->getController("c3")->setSelectedIndex(kClosed);
    setSwitch(child(view, "btn_shaiXuan2"), kClosed);
}

void ZhuangbeiViewNew::chooseClass(int id, const std::string& title) {
    if (id != classFilter) {
        child(view, "btn_shaiXuan3")->setText(title);
        classFilter = id;
        refreshList();
    }
    view->getController("c4")->setSelectedIndex(kClosed);
    setSwitch(child(view, "btn_shaiXuan3"), kClosed);
}

// The store room's order, or its reverse; the class filter takes the row before its id, as the table numbers them.
void ZhuangbeiViewNew::loadEquipmentData() {
    // Both vectors hold plain pointers to pieces that history owns. They have to be rebuilt after
    // the store changes, which is why a change of equipment ends in loadAllPanel.
    candidateGoods.clear();
    shownGoods.clear();
    // Without a general both lists stay empty.
    if (!equipGeneral) return;
    for (const auto& good : history->goods)
        if (good->isNormalGood() && isCanUse(equipGeneral, good.get()) && good->GetGoodsType() == goodsTypeOf(slotKind))
            candidateGoods.push_back(good.get());
    // Reversed before the filters run. They keep the order of what they let through, so shownGoods
    // needs no sorting of its own.
    if (reverseOrder == 1) std::ranges::reverse(candidateGoods);
    for (HistoryGood* good : candidateGoods) {
        const GoodAttr& row = *good->getGoodAttr();
        // The two filters add up: a piece must pass both the quality and the class to be shown.
        if (qualityFilter != -1 && row.quality != qualityFilter) continue;
        if (classFilter != -1) {
            // With class 5 chosen, the row with id 4 is read and the piece passes if that row's
            // itid set contains its own. If there is no such row, no piece passes.
            const EquipSort* sort = qvData->dicZhuangbeiclass.find(classFilter - 1);
            if (!sort || !sort->itid.contains(row.itid)) continue;
        }
        shownGoods.push_back(good);
    }
}

void ZhuangbeiViewNew::loadEquipList(int index, ui::Object* item) {
    // The list may ask for an index that the current vector does not have; such a cell is left
    // untouched.
    if (index < 0 || index >= std::ssize(shownGoods)) return;
    HistoryGood* good = shownGoods[index];
    child(item, "img")->setIcon("Items/" + std::to_string(good->getGoodAttr()->image_id) + ".png");
    child(item, "num")->setVisible(false);
    // The name comes from a fresh piece built from the id alone, so a custom name, which the
    // detail panel does show, does not appear in the list.
    child(item, "name")->setText(HistoryGood(good->GetGoodID()).GetGoodsName(1));
    // The handler keeps the pointer to the piece itself, so it holds good only as long as history
    // still owns that piece.
    onClick(item, [this, good] {
        playClickSound();
        setDetailView(good);
    });
}
