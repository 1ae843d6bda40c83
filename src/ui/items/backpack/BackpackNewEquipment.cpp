// The newer backpack's equipment page: the grid, the order and filter buttons, the piece's details and its special
// effects. A tap only shows a piece; nothing here changes one.

#include <fmt/format.h>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "ui/items/BackpackNew.h"
#include "ui/items/backpack/BagCells.h"

namespace {

// Qualities run from 0 to 5; updateEquipSort() makes one choice for each of them and adds the
// "quanbu" entry after them.
constexpr int kQualities = 6;
/// Pages of the buttons' "ctrl_selectType" and of the page's choice controllers.
constexpr int kClosed = 0, kOpen = 1;
// The three controllers of the equipment page that open and close something: the type choices, the
// quality choices and the effect panel. They use the pages kClosed and kOpen.
constexpr const char* kTypeChoices = "c1";
constexpr const char* kQualityChoices = "c2";
constexpr const char* kEffectPanel = "c3";
constexpr const char* kOpenSocket = "fgui/yeqian27.png";
constexpr const char* kClosedSocket = "fgui/yeqian22.png";

// Gives -1 when the component or its controller is missing, a value that equals neither kClosed
// nor kOpen, so callers can tell this case apart.
int pageOf(ui::Component* component, const char* controller) {
    const ui::Controller* found = component ? component->getController(controller) : nullptr;
    return found ? found->getSelectedIndex() : -1;
}

// Gives null for a null parent, an absent child or a child of another type. Lookups can therefore
// be chained through parts that a layout may lack, as in loadDetailView().
template <class T = ui::Object>
T* child(const ui::Object* parent, std::string_view name) {
    return parent ? dynamic_cast<T*>(parent->getChild(name)) : nullptr;
}

void write(ui::Object* label, const std::string& text) {
    if (label) label->setText(text);
}

// The text key is built from the number: quality 3 reads "pinzhi3".
std::string qualityName(int quality) {
    return LL(fmt::format("pinzhi{}", quality));
}

/// The fixed titles of the order and quality buttons.
const char* const kOrderTitle = "威 名";
const char* const kQualityTitle = "品 质";

}  // namespace

// Wires the page from its layout. The renderer is set before the item count, since the count makes
// the list ask for cells. The buttons and choice lists must be found before updateEquipSort(), and
// equipInfo before loadDetailView(), which in turn fills the panel that setDetailView() writes to.
void BackpackNew::loadEquipmentView() {
    if (!equipView) return;
    equipList = equipView->getChild<ui::List>("list_wuPin");
    equipList->setItemRenderer([this](int index, ui::Object* cell) { loadEquipList(index, cell); });
    equipList->setVirtual();
    // The count is that of the filtered pieces, as in reloadEquipment(), without the extra cells
    // that the consumables list gets from bag_cells::count().
    equipList->setNumItems(static_cast<int>(stock.equipShown().size()));
    orderButton = equipView->getChild("btn_shaiXuan1");
    qualityButton = equipView->getChild("btn_shaiXuan2");
    typeButton = equipView->getChild("btn_shaiXuan3");
    typeList = equipView->getChild<ui::List>("list_shaiXuan1");
    qualityList = equipView->getChild<ui::List>("list_shaiXuan2");
    mask = equipView->getChild("mask");
    updateEquipSort();
    equipInfo = dynamic_cast<ui::Component*>(equipView->getChild("view_info"));
    loadDetailView();
    if (!stock.equipShown().empty()) setDetailView(stock.equipShown().front());
    // A tap on the mask around the effect panel closes the panel.
    if (mask) bindSilentClick(mask, [this] { equipView->setPage(kEffectPanel, kClosed); });
}

// Titles the order and quality buttons, fills both choice lists and binds their handlers. Each
// list is emptied into its pool first, so running this again does not double the entries.
void BackpackNew::updateEquipSort() {
    // This setting hides the order and quality buttons when it is 1. The type button does not
    // depend on it.
    const bool shown = modConst->NEW_JINGYANGUO != 1;
    if (orderButton) {
        orderButton->setVisible(shown);
        orderButton->setText(LL(kOrderTitle));
        bindSilentClick(orderButton, [this] { onSortClick(); });
    }
    if (qualityButton) {
        qualityButton->setVisible(shown);
        qualityButton->setText(LL(kQualityTitle));
        bindSilentClick(qualityButton, [this] { toggleChoices(kQualityChoices, qualityButton); });
    }
    if (qualityList) {
        qualityList->removeChildrenToPool();
        for (int quality = 0; quality < kQualities; ++quality) {
            ui::Object* item = qualityList->addItemFromPool<ui::Object>();
            item->setText(qualityName(quality));
            bindSilentClick(item, [this, quality] { onQualityItemClick(quality); });
        }
        ui::Object* all = qualityList->addItemFromPool<ui::Object>();
        all->setText(LL("quanbu"));
        bindSilentClick(all, [this] { onQualityAllClick(); });
    }
    if (typeButton) bindSilentClick(typeButton, [this] { toggleChoices(kTypeChoices, typeButton); });
    if (typeList) {
        typeList->removeChildrenToPool();
        for (const EquipSort& row : qvData->dicZhuangbeiclass) {
            // Only categories marked with display 1 are offered to the player.
            if (row.display != 1) continue;
            ui::Object* item = typeList->addItemFromPool<ui::Object>();
            item->setText(row.name);
            // The handler holds a reference to the table's row, not a copy, so the category table
            // has to stay in place as long as these entries can be tapped.
            bindSilentClick(item, [this, &row] { onTypeItemClick(row); });
        }
        ui::Object* all = typeList->addItemFromPool<ui::Object>();
        all->setText(LL("quanbu"));
        bindSilentClick(all, [this] { onTypeAllClick(); });
    }
}

// Looks the detail widgets up once and keeps them in panel. Parts that the layout lacks stay null,
// and setDetailView() tests for that before writing.
void BackpackNew::loadDetailView() {
    if (!equipInfo) return;
    panel.icon = child(equipInfo, "n3");
    if (panel.icon) panel.icon->setTouchable(false);
    panel.iconLoader = child<ui::Loader>(panel.icon, "n1");
    panel.levelText = child(panel.icon, "n3");
    panel.name = child(equipInfo, "n2");
    panel.kind = child(equipInfo, "n16");
    panel.exp = child(equipInfo, "n5");
    panel.effectLabel = child(equipInfo, "n21");
    panel.effect = child(equipInfo, "n22");
    panel.valueLabel = child(equipInfo, "n30");
    panel.value = child(equipInfo, "n31");
    constexpr const char* kInlaid[] = {"n25", "n26", "n27", "n28"};
    constexpr const char* kSockets[] = {"n33", "n34", "n35", "n36"};
    for (int slot = 0; slot < 4; ++slot) {
        panel.inlaid[slot] = child<ui::Loader>(equipInfo, kInlaid[slot]);
        panel.sockets[slot] = child<ui::Loader>(equipInfo, kSockets[slot]);
    }
    panel.seidBlock = child<ui::Component>(equipInfo, "n11");
    panel.seidList = child<ui::List>(panel.seidBlock, "n1");
    // The value and its label are shown only with OPEN_KMZ at 1. setDetailView() writes their
    // texts either way, so visibility is decided here alone.
    const bool kmz = modConst->OPEN_KMZ == 1;
    for (ui::Object* part : {panel.valueLabel, panel.value})
        if (part) part->setVisible(kmz);
}

void BackpackNew::loadEquipList(int index, ui::Object* cell) {
    const std::vector<GoodData>& shown = stock.equipShown();
    if (!bag_cells::fill(cell, index, shown.size())) return;
    // The copy goes into the click handler too, because a reload clears and refills the list that
    // the reference points to.
    const GoodData item = shown[index];
    if (auto* picture = cell->getChild<ui::Loader>("n1")) picture->setURL(item.iconPath);
    if (!item.holderName.empty()) write(child(child(cell, "view_actorName"), "text_name"), item.holderName);
    // Page 0 stands for a piece that nobody wears, page 1 for one with a wearer's name.
    bag_cells::setPage(cell, "ctrl_actName", item.holderName.empty() ? 0 : 1);
    bag_cells::setPage(cell, "ctrl_lv", item.amountText.empty() ? 1 : 0);
    if (!item.amountText.empty()) write(child(cell, "n3"), item.amountText);
    if (index == equipList->getSelectedIndex()) setDetailView(item);
    bindClick(cell, [this, item] { setDetailView(item); });
}

void BackpackNew::setDetailView(const GoodData& item) {
    if (panel.iconLoader) panel.iconLoader->setURL(item.iconPath);
    write(panel.levelText, item.amountText);
    write(panel.name, item.name);
    if (panel.exp) {
        // Pieces without a level have both texts empty, and the line is hidden rather than showing
        // a bare "/". With "30" and "100" it reads "30/100".
        const bool hasExp = !item.expText.empty() || !item.nextExpText.empty();
        panel.exp->setVisible(hasExp);
        if (hasExp) panel.exp->setText(item.expText + "/" + item.nextExpText);
    }
    write(panel.kind, item.kindText);
    write(panel.effectLabel, item.effectLabel);
    write(panel.effect, item.effectText);
    write(panel.valueLabel, LL("kangmozhi"));
    // A value of -1 means that there is none and is shown as "--"; 12 is shown as "+12".
    write(panel.value, item.kmzValue == -1 ? "--" : fmt::format("+{}", item.kmzValue));

    const int inlaid[] = {item.enchantSlot1, item.enchantSlot2, item.enchantSlot3, item.enchantSlot4};
    const NumberList* sockets[] = {item.enchantTypes1, item.enchantTypes2, item.enchantTypes3, item.enchantTypes4};
    for (int slot = 0; slot < 4; ++slot) {
        if (ui::Loader* loader = panel.inlaid[slot]) {
            // A slot holds the jade's id plus one, with 0 for an empty slot: a stored 5 shows the
            // picture of row 4. Numbers above the table's size count as no jade, and the picture
            // is hidden.
            const GoodAttr* jade = inlaid[slot] >= 1 && inlaid[slot] <= qvData->dicItem.size()
                                       ? qvData->dicItem.find(inlaid[slot] - 1)
                                       : nullptr;
            loader->setVisible(jade != nullptr);
            if (jade) loader->setURL(fmt::format("Items/{}.png", jade->image_id));
        }
        // A socket is drawn open when the slot has a type list whose first entry is not 0. The
        // stock stores null for an empty list, so reading the first entry here needs no size test.
        if (ui::Loader* loader = panel.sockets[slot])
            loader->setURL(sockets[slot] && (*sockets[slot])[0] != 0 ? kOpenSocket : kClosedSocket);
    }

    if (!panel.seidList) return;
    panel.seidList->removeChildrenToPool();
    bool listed = false;
    for (const auto& [position, seid] : item.seidMap) {
        // Positions without an effect are kept in the map as 0 and get no row.
        if (seid == 0) continue;
        ui::Object* row = panel.seidList->addItemFromPool<ui::Object>();
        write(child(row, "n2"), qvData->dicSeid.rowOrEmpty(seid).sename);
        listed = true;
    }
    // seidList was found through seidBlock, so the block exists whenever this point is reached.
    // The handler carries its own copy of the piece for onSeidListClick().
    if (listed) bindSilentClick(panel.seidBlock, [this, item] { onSeidListClick(item); });
}

// Works as a switch: with the panel closed it opens and fills it, otherwise it closes it. seidGood
// is set before that because updateSeidinfoPanel() takes the effects from it.
void BackpackNew::onSeidListClick(const GoodData& item) {
    seidGood = HistoryGood(item.goodId);
    if (pageOf(equipView, kEffectPanel) != kClosed) return equipView->setPage(kEffectPanel, kClosed);
    equipView->setPage(kEffectPanel, kOpen);
    updateSeidinfoPanel();
}

void BackpackNew::updateSeidinfoPanel() {
    auto* list = child<ui::List>(equipView, "n19");
    // The effects are read from the item's record, not from the map of the tapped piece. An item
    // without a record leaves the list as it was.
    const GoodAttr* item = seidGood.getGoodAttr();
    if (!list || !item) return;
    list->removeChildrenToPool();
    for (int position = 0; position < item->seid.size(); ++position) {
        const int seid = item->seid[position];
        if (seid == 0) continue;
        const Seid& effect = qvData->dicSeid.rowOrEmpty(seid);
        ui::Object* row = list->addItemFromPool<ui::Object>();
        write(child(row, "n2"), effect.sename);
        write(child(row, "n4"), effect.Info);
    }
}

// Flips the order, then sorts and draws again. The order has no say in which pieces pass the
// filter, so the item count is not set anew as it is in reloadEquipment().
void BackpackNew::onSortClick() {
    equipFilter.ascending = !equipFilter.ascending;
    bag_cells::setPage(orderButton, "ctrl_selectType", equipFilter.ascending ? kOpen : kClosed);
    stock.loadEquipmentData(equipFilter);
    equipList->refreshVirtualList();
    equipList->scrollToView(0);
}

void BackpackNew::toggleChoices(const char* controller, ui::Object* button) {
    const int page = pageOf(equipView, controller);
    // Leaves the page alone if the controller is missing, for which pageOf() gives -1, or stands
    // on some other page.
    if (page != kClosed && page != kOpen) return;
    const int next = page == kClosed ? kOpen : kClosed;
    equipView->setPage(controller, next);
    // The button takes the same page as the choice list, so its look tells whether the list is
    // open.
    bag_cells::setPage(button, "ctrl_selectType", next);
}

void BackpackNew::closeChoices(const char* controller, ui::Object* button) {
    if (equipView->getController(controller)) equipView->setPage(controller, kClosed);
    bag_cells::setPage(button, "ctrl_selectType", kClosed);
}

// Applies a changed filter. The count has to be set before the refresh, since the new choice may
// let more or fewer pieces through.
void BackpackNew::reloadEquipment(bool toTop) {
    stock.loadEquipmentData(equipFilter);
    equipList->setNumItems(static_cast<int>(stock.equipShown().size()));
    equipList->refreshVirtualList();
    if (toTop) equipList->scrollToView(0);
}

void BackpackNew::onQualityItemClick(int quality) {
    if (equipFilter.quality != quality) {
        if (qualityButton) qualityButton->setText(qualityName(quality));
        equipFilter.quality = quality;
        reloadEquipment(true);
    }
    // Stands outside the test, so picking the quality already in force closes the list without a
    // reload.
    closeChoices(kQualityChoices, qualityButton);
}

void BackpackNew::onQualityAllClick() {
    if (equipFilter.quality != BackpackNewStock::kAll) {
        equipFilter.quality = BackpackNewStock::kAll;
        if (qualityButton) qualityButton->setText(LL("quanbu"));
        // Going back to all qualities passes false, which leaves out the jump to the top that a
        // single quality makes.
        reloadEquipment(false);
    }
    closeChoices(kQualityChoices, qualityButton);
}

void BackpackNew::onTypeItemClick(const EquipSort& row) {
    // The category's id becomes the filter. BackpackNewStock::passes() later looks the category up
    // at id minus one.
    if (equipFilter.type != row.id) {
        if (typeButton) typeButton->setText(row.name);
        equipFilter.type = row.id;
        reloadEquipment(true);
    }
    closeChoices(kTypeChoices, typeButton);
}

void BackpackNew::onTypeAllClick() {
    if (equipFilter.type != BackpackNewStock::kAll) {
        equipFilter.type = BackpackNewStock::kAll;
        if (typeButton) typeButton->setText(LL("quanbu"));
        reloadEquipment(false);
    }
    closeChoices(kTypeChoices, typeButton);
}
