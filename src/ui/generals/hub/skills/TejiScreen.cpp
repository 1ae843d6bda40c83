#include <stdexcept>

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/TejiViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 130;
enum UsePage { kUseHidden, kUseShown };
enum PopupPage { kNoPopup };
/// Never listed, whatever they teach.
constexpr int kFirstHiddenBook = 103, kLastHiddenBook = 108;

}  // namespace

TejiViewNew* TejiViewNew::getInstance() {
    if (TejiViewNew* open = current()) return open;
    TejiViewNew* made = std::make_unique<TejiViewNew>().release();
    made->keepUntilFrameEnd();
    singleNodeSlot<TejiViewNew>() = made;
    return made;
}

TejiViewNew* TejiViewNew::current() {
    return singleNodeSlot<TejiViewNew>();
}

TejiViewNew::~TejiViewNew() = default;

void TejiViewNew::onClick(ui::Object* widget, std::function<void()> action) {
    widget->removeClickListener(this);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, this);
}

bool TejiViewNew::init(HistoryActor* general) {
    actor = general;
    mainView = nullptr;
    loadResource();
    return true;
}

void TejiViewNew::loadResource() {
    mainView = dynamic_cast<ui::Component*>(ui::createObject("WujiangNewUI", "view_erji_teji"));
    if (!mainView) throw std::runtime_error("WujiangNewUI has no view_erji_teji");
    root = ui::Root::create(mainScene(), kOrder);
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root->present(mainView);
    onClick(child(mainView, "mask"), [this] { close(); });
    onClick(child(mainView, "btn_close"), [this] { close(); });
    onClick(child(mainView, "mask2"), [this] { mainView->setPage("c3", kNoPopup); });
    loadLeftPanel();
    loadRightPanel();
    loadSkillInfoPanel();
    loadSeidInfoPanel();
    loadUseItemPanel();
}

void TejiViewNew::close() {
    hub_events::post(hub_events::kRefreshMain);
    if (mainView) {
        mainView->setVisible(false);
        if (root) root->removeFromParentAndCleanup();
        root = nullptr;
        mainView = nullptr;
    }
    keepUntilFrameEnd();
    if (current() == this) singleNodeSlot<TejiViewNew>() = nullptr;
}

void TejiViewNew::loadLeftPanel() {
    bookList = child<ui::List>(mainView, "list_equip");
    bookList->setItemRenderer([this](int index, ui::Object* cell) { loadSeiditemList(index, cell); });
    bookList->setVirtual();
    bookList->setNumItems(0);
    // The filters of the left panel stay as the package has them: the books are never filtered.
    for (const char* name : {"btn_shaiXuan1", "btn_shaiXuan2", "btn_shaiXuan3", "list_shaiXuan1", "list_shaiXuan2"})
        child(mainView, name);
    updateSeiditemPanel();
}

void TejiViewNew::updateSeiditemPanel() {
    loadSeiditemData();
    bookList->setNumItems(static_cast<int>(bookItems.size()));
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
        if (!book->seid.contains(0) && !book->seid.contains(actor->actorId + 1)) continue;
        if (id >= kFirstHiddenBook && id <= kLastHiddenBook) continue;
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
    onClick(cell, [this, id] {
        playClickSound();
        select(id);
    });
}

void TejiViewNew::select(int itemId) {
    selectedGood = HistoryGood(itemId);
    hasSelection = true;
    updateUseItemPanel();
    mainView->setPage("c4", kUseShown);
}

void TejiViewNew::loadAllPanel() {
    updateSeiditemPanel();
    updateSkillPanel();
    mainView->setPage("c3", kNoPopup);
}
