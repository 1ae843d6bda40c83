/*
 * Fills the codex's list of generals, equipment and items, and handles its tabs and cell clicks.
 * `curType` chooses the data table, filterEntries() numbers the entries that pass both class
 * filters, and updateItemListUI() stores that map in a member before the list draws from it. The
 * list then calls loadSelectList() with a row index, which is also the key in the map. A click on
 * a collected entry opens its details, and one on an uncollected entry shows a tip.
 */
#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/codex/IllustratedView.h"
#include "ui/common/GoodDetailView.h"

namespace {

constexpr int kTabCount = 3;
// The order must follow the types, because the tab at position 0 opens type 1, position 1 type 2
// and position 2 type 3.
constexpr const char* kTabTexts[kTabCount] = {"武将", "装备", "道具"};
constexpr float kIconSide = 290;

// Null for an unknown type, which filterEntries() turns into an empty map.
const KeyedTable<IllustrateItem>* tableOf(int type) {
    switch (type) {
        case COLLECT_GENERALS: return &qvData->dicTujianWujiang;
        case COLLECT_EQUIPMENT: return &qvData->dicTujianZhuangbei;
        case COLLECT_ITEMS: return &qvData->dicTujianDaoju;
        default: return nullptr;
    }
}

void setShown(ui::Object* cell, const char* name, bool shown) {
    ui::require(cell, name)->setVisible(shown);
}

/// Grey with its "not yet" marks, or bright without them.
void showCollected(ui::Object* cell, bool collected) {
    setShown(cell, "n16", !collected);
    setShown(cell, "n17", !collected);
    cell->setGrayed(!collected);
}

void setIcon(ui::Object* cell, const std::string& url) {
    auto* icon = ui::require<ui::Loader>(ui::require(cell, "n4"), "n0");
    icon->setURL(url);
    icon->setContentSize({kIconSide, kIconSide});
}

}  // namespace

void IllustratedView::initItemListUI() {
    listPanel = ui::require<ui::Component>(mainView, "n47");
    itemList = ui::require<ui::List>(listPanel, "n15");
    tabList = ui::require<ui::List>(listPanel, "n19");
    ui::require<ui::Loader>(listPanel, "n14")->setURL("fgui/bg_tj07.png");
    // Page 1 of "c1" holds the filter layer; Filter.cpp puts the panel back to page 0. The layer
    // is filled at each opening, so it shows the choice in force and the classes of the current
    // type.
    bindSilentClick(ui::require(listPanel, "n10"), [this] {
        listPanel->setPage("c1", 1);
        initSelectScreenLayer();
    });
    // Both bounds are needed: a layout with fewer tabs must not be read past its end, and one with
    // more has no text here for the rest.
    for (int position = 0; position < kTabCount && position < tabList->numChildren(); ++position) {
        ui::Object* tab = tabList->getChildAt(position);
        ui::require(tab, "n5")->setText(LL(kTabTexts[position]));
        // `type` is copied into the handler, so each tab keeps its own value after the loop has
        // moved on.
        bindSilentClick(tab, [this, type = position + 1] { openEntryList(type); });
    }
    markTabs();
}

void IllustratedView::markTabs() {
    for (int position = 0; position < kTabCount && position < tabList->numChildren(); ++position)
        if (auto* tab = tabList->getChildAt<ui::Button>(position)) tab->setSelected(curType == position + 1);
}

// A selected class of -1 lets every value of that class through. Keys are given out without gaps:
// if only the second and fourth entries pass, they get 0 and 1. The list's row indexes and
// stepGeneral() both depend on this. The map points at the table's entries and doesn't copy them.
IllustratedView::EntryMap IllustratedView::filterEntries(int type) const {
    EntryMap kept;
    if (const KeyedTable<IllustrateItem>* table = tableOf(type))
        for (const auto& [id, entry] : *table)
            if ((selectClass1 == -1 || selectClass1 == entry.class1) &&
                (selectClass2 == -1 || selectClass2 == entry.class2))
                kept[static_cast<int>(kept.size())] = &entry;
    return kept;
}

IllustratedView::EntryMap IllustratedView::sortCharactor() const {
    return filterEntries(COLLECT_GENERALS);
}

IllustratedView::EntryMap IllustratedView::sortEquipment() const {
    return filterEntries(COLLECT_EQUIPMENT);
}

IllustratedView::EntryMap IllustratedView::sortItem() const {
    return filterEntries(COLLECT_ITEMS);
}

void IllustratedView::updateItemListUI() {
    const EntryMap* shown = nullptr;
    switch (curType) {
        // The result goes into the member first, because the renderer set below reads that member
        // whenever a cell is drawn, long after this method has returned. `shown` points at the
        // same map, so the row count always agrees with it.
        case COLLECT_GENERALS: shown = &(sortedCharactors = sortCharactor()); break;
        case COLLECT_EQUIPMENT: shown = &(sortedEquipments = sortEquipment()); break;
        case COLLECT_ITEMS: shown = &(sortedItems = sortItem()); break;
        default: break;
    }
    if (shown) {
        itemList->setItemRenderer([this](int index, ui::Object* cell) { loadSelectList(index, cell); });
        itemList->setVirtual();
        itemList->setNumItems(static_cast<int>(shown->size()));
        itemList->refreshVirtualList();
    }
    markTabs();
}

void IllustratedView::loadSelectList(int index, ui::Object* cell) {
    // A type that is neither generals nor equipment falls through to the items here, so the check
    // below must test the type as well as the index. When it fails, the cell is left untouched.
    const EntryMap& entries = curType == COLLECT_GENERALS    ? sortedCharactors
                              : curType == COLLECT_EQUIPMENT ? sortedEquipments
                                                             : sortedItems;
    const auto entry = entries.find(index);
    if (curType < COLLECT_GENERALS || curType > COLLECT_ITEMS || entry == entries.end()) return;
    ui::require(cell, "n3")->setText(std::to_string(entry->second->rate));
    ui::require(cell, "n5")->setText("");
    if (curType == COLLECT_GENERALS)
        fillGeneralCell(*entry->second, cell);
    else
        fillGoodsCell(*entry->second, cell);
}

void IllustratedView::fillGoodsCell(const IllustrateItem& entry, ui::Object* cell) {
    setShown(cell, "n13", false);
    setShown(cell, "n12", false);
    setShown(cell, "n15", true);
    const bool collected = checkItemIsComplete(entry.id, curType);
    showCollected(cell, collected);
    // The codex counts goods from 1 and the item table from 0, so good_id 101 reads dicItem[100].
    const int itemId = entry.good_id - 1;
    setIcon(cell, "Items/" + std::to_string(qvData->dicItem[itemId].image_id) + ".png");
    ui::require(cell, "n14")->setText(entry.name);
    // `collected` is fixed when the cell is filled. An entry collected later keeps showing its tip
    // until the list draws the cell again.
    bindSilentClick(ui::require(cell, "n4"), [this, itemId, collected, info = entry.info] {
        if (collected)
            GoodDetailView::getInstance()->loadGoodDetailFromGood(itemId);
        else
            showTip(info);
    });
}

void IllustratedView::fillGeneralCell(const IllustrateItem& entry, ui::Object* cell) {
    // `hid` counts from 1 and actors from 0. The actor may be null; the cell then shows face 0 and
    // no job name is set, and a click gives the tip even for a collected entry.
    HistoryActor* general = history->actor(entry.hid - 1);
    const bool collected = checkItemIsComplete(entry.id, curType);
    setShown(cell, "n13", collected);
    setShown(cell, "n12", collected);
    if (collected && general) ui::require(cell, "n13")->setText(qvData->dicJob[general->jobId].name);
    showCollected(cell, collected);
    setIcon(cell, facePicture(general ? general->faceId : 0));
    ui::require(cell, "n14")->setText(entry.name);
    // Keeping the entry's address is possible because it is a row of the data table. It doesn't
    // belong to the filtered map, which the next filter replaces.
    bindSilentClick(ui::require(cell, "n4"), [this, item = &entry, general, collected] {
        if (!collected || !general) return showTip(item->info);
        // Both selections must be in place before updateHeroDetailUI(), which does nothing while
        // either is null.
        selectedItem = item;
        selectedActor = general;
        pageController->setSelectedIndex(kGeneralPage);
        updateHeroDetailUI();
    });
}

// A click on the mask and the handler given to `tipBack` both hide the same tip, so the two ways
// out leave the same state.
void IllustratedView::showTip(const std::string& info) {
    ui::Object* tip = ui::require(mainView, "n40");
    tip->setVisible(true);
    ui::require(ui::require(tip, "n3"), "n0")->setText(info);
    bindSilentClick(ui::require(tip, "mask"), [tip] { tip->setVisible(false); });
    tipBack.watch(tip, [tip] { tip->setVisible(false); });
}
