/*
 * Steers the slot screen: it opens the view, keeps the current page and selection, and carries out
 * the save or load that the player confirmed. Opening goes through StoreManager, whose callback
 * fills the model with page 0 before the view reads it. Slots are counted from 1 and indexes from
 * 0, so each step between the two adds or subtracts one. After a slot has been loaded, the cloud
 * store, tasks and goods counts are brought up to date with it.
 */
#include "ui/account/cloud/StoreLoadController.h"

#include "net/KQDa.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/cloud/slots/StoreLoadView.h"
#include "ui/account/saves/SaveServer.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/activities/ActivityTaskData.h"
#include "ui/codex/IllustratedView.h"

namespace {

/// Goods that are sold in packs, whose received counts a load puts right: the gold id and the pack's size.
constexpr std::pair<int, int> kPackedGoods[] = {{50019, 800}, {50020, 500}, {50021, 300}};

// Uploads the loaded slot when uploading is permitted, its number lies below SaveSlot::Auto and
// the cloud does not have it yet. The rest runs for whatever slot was loaded.
void catchUpWithLoadedSlot(int slot) {
    StoreManager* store = StoreManager::getInstance();
    if (store->storePermission(PERMISSION_UPLOAD) && slot < SaveSlot::Auto && !store->isCloud(slot))
        store->uploadLoadedGame(slot);

    ActivityTaskData tasks;
    tasks.updateLoginToServer();
    for (const auto& [goldId, packSize] : kPackedGoods) KQDa::CheckGoodsReceiveNum(goldId, packSize);
    saves::currentSaveSlot = slot;
    tasks.readTaskDataFromSaveFile(slot);
    // The codex exists from the first load on.
    IllustratedView::getInstance();
}

}  // namespace

StoreLoadController::StoreLoadController() : view_(engine::create<StoreLoadView>()) {}

StoreLoadController::~StoreLoadController() = default;

StoreLoadController* StoreLoadController::getInstance() {
    return &engine::immortal<StoreLoadController>();
}

// The view opens from openStore's callback, so isShown() may still be false when this returns.
void StoreLoadController::show(bool visible) {
    // Without the service the slots on this device still save and load; their cloud copies follow later.
    if (visible) return StoreManager::getInstance()->openStore([this](bool) { open(); });
    // Closing during the story gives the menu bar its touch input back.
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    view_->show(false);
}

// The model must hold the page before the view is shown, since the view reads it while opening. If
// the view is already open, show(true) just redraws it.
void StoreLoadController::open() {
    saves::checkSavesStates();
    turnTo(0);
    view_->show(true);
}

bool StoreLoadController::isShown() const {
    return view_->isOpen();
}

engine::Rect StoreLoadController::getFirstCellRect() {
    return view_->getFirstCellRect();
}

void StoreLoadController::getSaveFileList() {
    save_server::getSaveFileList([this](const nlohmann::json& reply) {
        model_.loadSaveFileListData(reply);
        // From here the model holds the server's list, and recordsChanged leaves it alone until
        // turnTo loads a page of records again.
        serverList_ = true;
        view_->reload();
    });
}

void StoreLoadController::recordsChanged() {
    if (!isShown() || serverList_) return;
    model_.loadConfig(currPage);
    view_->reload();
}

// STORE_NONE means an empty slot here. A slot with a save that the store does not know counts as
// STORE_LOCAL. Index 4, for example, asks the store about slot 5.
STORE_TYPE StoreLoadController::kindOf(int index) const {
    if (!model_.find(index)) return STORE_NONE;
    const STORE_TYPE inCloud = StoreManager::getInstance()->storeType(index + 1);
    return inCloud == STORE_NONE ? STORE_LOCAL : inCloud;
}

// A page outside 0 to kPages - 1 is ignored and leaves page, model and serverList_ as they were.
// The view is not redrawn here; callers do that.
void StoreLoadController::turnTo(int page) {
    if (page < 0 || page >= StoreLoadModel::kPages) return;
    currPage = page;
    serverList_ = false;
    model_.loadConfig(page);
}

void StoreLoadController::storeCellClick() {
    // Copied into the callback, so a later change of the selection cannot alter which slot is
    // caught up with.
    const int slot = currentIndex + 1;
    if (type_ == LOAD)
        saves::loadFromSlot(slot, [this, slot] {
            show(false);
            catchUpWithLoadedSlot(slot);
        });
    else if (saves::saveToSlot(slot))
        show(false);
}

// Loads an automatic save. The report is passed along to loadAutomaticSave, and the screen closes
// when that returns true. Of these slots, SaveSlot::Auto alone is offered to the cloud.
void StoreLoadController::loadTypeClick(int slot) {
    const auto report = [this, slot] {
        if (slot != SaveSlot::Auto)
            return KQDa::onEvent("Load-in", {{"p0", "Load"}, {"p1", std::to_string(currentIndex + 1)}});
        StoreManager* store = StoreManager::getInstance();
        if (store->storePermission(PERMISSION_UPLOAD)) store->uploadLoadedGame(slot);
        KQDa::onEvent("Load-in", {{"p0", "Auto"}});
    };
    if (saves::loadAutomaticSave(slot, report)) show(false);
}
