/*
 * Builds the special skills screen and keeps its list of readable books. The first init opens the
 * view and loads the panels, which fill themselves from the general. A click on a book goes
 * through select to the use panel, and loadAllPanel rebuilds books and skill rows after a use. The
 * book list works through bookItems: loadSeiditemData fills it by position, and the cell renderer
 * looks its index up there.
 */
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/skills/TejiViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 130;
enum UsePage { kUseHidden, kUseShown };
enum PopupPage { kNoPopup };
/// Never listed, whatever they teach.
constexpr int kFirstHiddenBook = 103, kLastHiddenBook = 108;

}  // namespace

TejiViewNew* TejiViewNew::getInstance() {
    return singleNode<TejiViewNew>();
}

TejiViewNew* TejiViewNew::current() {
    return singleNodeSlot<TejiViewNew>();
}

TejiViewNew::~TejiViewNew() = default;

bool TejiViewNew::init(HistoryActor* general) {
    // Set before the load: loadResource already fills the books and the skill rows from this
    // general.
    actor = general;
    if (!view) loadResource();
    return true;
}

void TejiViewNew::loadResource() {
    openView("view_erji_teji", kOrder, false);
    onClick(child(view, "mask"), [this] { close(); });
    onClick(child(view, "btn_close"), [this] { close(); });
    onClick(child(view, "mask2"), [this] { view->setPage("c3", kNoPopup); });
    loadLeftPanel();
    loadRightPanel();
    loadSkillInfoPanel();
    loadSeidInfoPanel();
    loadUseItemPanel();
}

void TejiViewNew::close() {
    closeView();
    if (current() == this) singleNodeSlot<TejiViewNew>() = nullptr;
}

void TejiViewNew::loadLeftPanel() {
    bookList = child<ui::List>(view, "list_equip");
    bookList->setItemRenderer([this](int index, ui::Object* cell) { loadSeiditemList(index, cell); });
    bookList->setVirtual();
    bookList->setNumItems(0);
    // The filters of the left panel stay as the package has them: the books are never filtered.
    for (const char* name : {"btn_shaiXuan1", "btn_shaiXuan2", "btn_shaiXuan3", "list_shaiXuan1", "list_shaiXuan2"})
        child(view, name);
    updateSeiditemPanel();
}

void TejiViewNew::updateSeiditemPanel() {
    loadSeiditemData();
    bookList->setNumItems(static_cast<int>(bookItems.size()));
    // Using one of three copies leaves the number of cells as it was while the count in a cell
    // changes, so the cells are refreshed too.
    bookList->refreshVirtualList();
}

// One cell for each book that the general may read, however many the bag holds.
void TejiViewNew::loadSeiditemData() {
    bookItems.clear();
    if (!actor) return;
    int position = 0;
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        const GoodAttr* book = qvData->dicItem.find(id);
        if (count < 1 || !book || book->ueid != ItemKind::SpecialSkillBook) continue;
        // Readers are numbered from 1, with 0 for everybody: the general with actorId 4 is looked
        // up as 5.
        if (!book->seid.contains(0) && !book->seid.contains(actor->actorId + 1)) continue;
        if (id >= kFirstHiddenBook && id <= kLastHiddenBook) continue;
        // The position moves on just for a listed book, so the keys run from 0 without gaps, as
        // the list's indexes do.
        bookItems.emplace(position++, HistoryGood(id));
    }
}

void TejiViewNew::loadSeiditemList(int index, ui::Object* cell) {
    const auto shown = bookItems.find(index);
    if (shown == bookItems.end()) return;
    const int id = shown->second.GetGoodID();
    child(cell, "img")->setIcon("Items/" + std::to_string(qvData->dicItem[id].image_id) + ".png");
    child(cell, "num")->setText(std::to_string(history->getConsumeGoodNum(id)));
    child(cell, "name")->setText(shown->second.GetGoodsName(1));
    // The click keeps the item's id, not the index, which another book may hold after a rebuild.
    onClick(cell, [this, id] {
        playClickSound();
        select(id);
    });
}

void TejiViewNew::select(int itemId) {
    // Stored first, since updateUseItemPanel reads the selection.
    selectedGood = HistoryGood(itemId);
    hasSelection = true;
    updateUseItemPanel();
    view->setPage("c4", kUseShown);
}

void TejiViewNew::loadAllPanel() {
    updateSeiditemPanel();
    updateSkillPanel();
    // updateSkillPanel has forgotten the selected entry, so its popup closes with it.
    view->setPage("c3", kNoPopup);
}
