/*
 * Opens and closes the inlay screen and runs its inlay list, the list's filter and the set
 * bonuses. loadResource builds the panels once; loadAllPanel refreshes them after an inlay has
 * been fitted or taken out. The list is fed through inlayIds, which loadXiangqianData rebuilds
 * from the chosen piece, the position and the filter, and which the row renderer then reads. Each
 * rebuild is therefore followed by a new item count and a refresh.
 */
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/details/GearRules.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/SuitBonuses.h"
#include "ui/generals/hub/inlay/XiangqianViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 130;
enum PositionPage { kPositionChosen = 0, kNoPosition = 2 };
// Pages of the filter drop-down (c3) and the detail (c4); the filter button's own controller takes
// the same numbers.
enum Page { kClosed, kOpen };

// Item kinds as found in itid. 904 lies between the two ranges and belongs to no group, so an item
// of that kind is listed only when all are shown.
constexpr int kFittingKind = 900, kFirstJade = 901, kLastJade = 903, kFirstBead = 905, kLastBead = 907;

bool passes(int filter, int kind) {
    switch (filter) {
        case XiangqianViewNew::kFittings: return kind == kFittingKind;
        case XiangqianViewNew::kJades: return kind >= kFirstJade && kind <= kLastJade;
        case XiangqianViewNew::kBeads: return kind >= kFirstBead && kind <= kLastBead;
        default: return true;
    }
}

}  // namespace

XiangqianViewNew* XiangqianViewNew::getInstance() {
    return singleNode<XiangqianViewNew>();
}

XiangqianViewNew* XiangqianViewNew::current() {
    return singleNodeSlot<XiangqianViewNew>();
}

XiangqianViewNew::~XiangqianViewNew() = default;

// Gives the general's own piece, so writing through it changes what he wears. There is no check
// for a missing general, and any slot other than 1 or 2 means the weapon, so callers check both
// beforehand.
HistoryGood& XiangqianViewNew::worn(int slot) const {
    return slot == 1 ? actor->coat : slot == 2 ? actor->assist : actor->weapon;
}

std::string XiangqianViewNew::getItemPath(const std::string& path) {
    return loadMissedItemImgPath(path);
}

int XiangqianViewNew::init(HistoryActor* general) {
    // Set before loadResource, whose panels draw this general at once.
    actor = general;
    if (!view) loadResource();
    return 1;
}

// The order counts: loadLeftPanel finds inlayList before anything fills it, and setDetailView does
// nothing until loadAbovePanel has set infoPanel.
void XiangqianViewNew::loadResource() {
    openView("view_erji_xiangQian", kOrder, false);
    onClick(child(view, "mask"), [this] { close(); });
    loadSeidPanel();
    loadLeftPanel();
    loadMiddlePanel();
    loadRightPanel();
    loadAbovePanel();
}

void XiangqianViewNew::close() {
    closeView();
    // The slot is emptied only if it still holds this screen, so closing cannot drop another one
    // that has taken its place.
    if (current() == this) singleNodeSlot<XiangqianViewNew>() = nullptr;
}

// Calls updateXiangqianPanel and not loadLeftPanel, which would switch c1 back to its page for no
// position. The chosen position and the filter thus outlive a refresh.
void XiangqianViewNew::loadAllPanel() {
    updateXiangqianPanel();
    loadSeidPanel();
    loadMiddlePanel();
    loadRightPanel();
    loadAbovePanel();
}

void XiangqianViewNew::loadLeftPanel() {
    inlayList = child<ui::List>(view, "list_equip");
    child(view, "btn_shaiXuan3");
    child(view, "list_shaiXuan2");
    // The renderer is in place before the list is given any rows, since it is what fills them.
    inlayList->setItemRenderer([this](int row, ui::Object* item) { loadXiangqianList(row, item); });
    inlayList->setVirtual();
    inlayList->setNumItems(0);
    updateXiangqianPanel();
    view->setPage("c1", kNoPosition);
}

// Nothing fits before a position is chosen.
void XiangqianViewNew::loadXiangqianData() {
    inlayIds.clear();
    // Leaves the list empty also when the chosen piece is no normal good or the position lies
    // outside 0 to 3.
    if (!gear.isNormalGood() || position < 0 || position >= HistoryGood::kEnchantSlots) return;
    int row = 0;
    // The row number advances only for an item that passes, so rows have no gaps: of 10, 11 and 12
    // with 11 filtered out, the map holds 0 to 10 and 1 to 12.
    for (const int id : gear::accessoriesFor(gear, position))
        if (passes(filterType, qvData->dicItem[id].itid)) inlayIds.emplace(row++, id);
}

void XiangqianViewNew::updateXiangqianPanel() {
    loadXiangqianData();
    inlayList->setNumItems(static_cast<int>(inlayIds.size()));
    inlayList->refreshVirtualList();

    auto* button = child<ui::Component>(view, "btn_shaiXuan3");
    onClick(button, [this, button] {
        const int page = view->getController("c3")->getSelectedIndex();
        // A tap while c3 stands on some other page is ignored.
        if (page != kClosed && page != kOpen) return;
        const int next = page == kClosed ? kOpen : kClosed;
        view->setPage("c3", next);
        button->setPage("ctrl_selectType", next);
    });
    auto* entries = child<ui::List>(view, "list_shaiXuan2");
    entries->removeChildrenToPool();
    // The pairs live only as long as this loop; each handler keeps its own copy of kind and title.
    for (const auto& [kind, title] : {std::pair<int, std::string>{kFittings, LL("通用配件")},
                                      {kJades, LL("玉")},
                                      {kBeads, LL("灵珠")},
                                      {kAllInlays, LL("quanbu")}}) {
        ui::Object* entry = entries->addItemFromPool();
        entry->setText(title);
        onClick(entry, [this, kind, title] { chooseFilter(kind, title); });
    }
}

// Choosing the filter already in force only closes the drop-down; another one rebuilds the list
// first.
void XiangqianViewNew::chooseFilter(int kind, const std::string& title) {
    auto* button = child<ui::Component>(view, "btn_shaiXuan3");
    if (filterType != kind) {
        button->setText(title);
        filterType = kind;
        loadXiangqianData();
        inlayList->setNumItems(static_cast<int>(inlayIds.size()));
        inlayList->refreshVirtualList();
    }
    view->setPage("c3", kClosed);
    button->setPage("ctrl_selectType", kClosed);
}

void XiangqianViewNew::loadXiangqianList(int row, ui::Object* item) {
    const auto shown = inlayIds.find(row);
    // A row that the map does not hold is left undrawn.
    if (shown == inlayIds.end()) return;
    const int id = shown->second;
    const HistoryGood inlay(id);
    child(item, "img")->setIcon(gear::picture(qvData->dicItem[id]));
    child(item, "num")->setText(std::to_string(history->getConsumeGoodNum(id)));
    child(item, "name")->setText(inlay.GetGoodsName(1));
    // A tap only opens the detail. The inlay is fitted by the detail's button.
    onClick(item, [this, id] {
        playClickSound();
        view->setPage("c4", kOpen);
        setDetailView(id);
    });
}

void XiangqianViewNew::loadMiddlePanel() {
    child(view, "n20");
    updateSuitPanel();
}

void XiangqianViewNew::loadSuitList() {
    suitCounts = actor ? suits::worn(*actor) : std::map<int, int>{};
}

// Without a general the rows are removed, so no bonuses of an earlier one stay on show.
void XiangqianViewNew::updateSuitPanel() {
    loadSuitList();
    auto* list = child<ui::List>(view, "n20");
    if (actor)
        suits::fill(list, *actor);
    else
        list->removeChildrenToPool();
}
