/*
 * Shows one page of save slots in a table and asks before a slot is saved or loaded. Opening
 * builds the layout and table, sets up the automatic save buttons and calls reload(), which makes
 * the table ask for its cells again. A touched cell is first selected in the controller; after the
 * confirmation, saving goes straight to storeCellClick, while loading passes the login check and
 * loadNewestCopy, which chooses between the device's copy and the cloud's. Later steps rely on
 * that selection, because storeCellClick takes no slot number.
 */
#include "ui/account/cloud/slots/StoreLoadView.h"

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "net/QvAccountState.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/save/CheckedSave.h"
#include "state/save/DSaveHistory.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/cloud/single/CloudFileController.h"
#include "ui/account/cloud/slots/StroeWarningController.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"

using widgets::require;
using widgets::Widget;

namespace {

constexpr int kZOrder = 60;

StoreLoadController& controller() {
    return *StoreLoadController::getInstance();
}

bool isLoading() {
    return controller().getType() == StoreLoadController::LOAD;
}

/// Some stages forbid going back to an automatic save.
bool isBarred(int slot) {
    // A slot from which no save can be read is not barred.
    const auto save = CheckedSave::fromSlot(slot);
    return save && qvData->dicGk[save->record().game_scene].ban_autoload == 1;
}

// Kinds other than banned and cloud share the third icon.
const char* iconOf(STORE_TYPE kind) {
    return kind == STORE_BANNED ? "ui/storeIcon1.png" : kind == STORE_CLOUD ? "ui/storeIcon2.png" : "ui/storeIcon3.png";
}

// Table cells are reused, so the visibility of level, time and icon is set on every call, also
// when the slot is empty or damaged; otherwise the previous slot's values would show. A damaged
// save keeps its description but hides those three. Index 0 is shown as "No.1".
void fillCell(Widget* content, int index) {
    const StoreLoadData* summary = controller().model().find(index);
    require<Widget>(content, "Text_10")->setText("No." + std::to_string(index + 1));
    require<Widget>(content, "Text_12")->setText(summary ? summary->description() : LL("weishiyongjilu"));

    Widget* level = require<Widget>(content, "Text_11");
    Widget* time = require<Widget>(content, "Text_10_0");
    Widget* icon = require<Widget>(content, "Image_icon");
    const bool readable = summary && !summary->damaged;
    level->setVisible(readable);
    time->setVisible(readable);
    icon->setVisible(readable && StoreManager::getInstance()->useNewStore());
    if (!readable) return;
    level->setText("LV." + std::to_string(summary->lv));
    time->setText(summary->time);
    icon->setPicture(iconOf(controller().kindOf(index)));
}

/// As a slot asks before it loads: an automatic save takes the place of the running game, a battle too.
void askToLoadAutomaticSave(int slot) {
    // The model is indexed from 0, hence the - 1. Without a summary there is nothing to describe
    // in a question, and the load starts at once.
    const StoreLoadData* summary = controller().model().find(slot - 1);
    if (!summary) return controller().loadTypeClick(slot);
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        saves::automaticSaveQuestion(slot, *summary),
        [slot](ComformScreenController::EventType answer) {
            if (answer == ComformScreenController::CONFIRM) controller().loadTypeClick(slot);
        },
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

// Expects slot to be the controller's current selection plus one. A newer device copy is loaded
// and then uploaded; a cloud slot for which compareLocalHistory is false is downloaded; in the
// remaining cases the device's copy is loaded as it is.
void loadNewestCopy(int slot) {
    StoreManager* store = StoreManager::getInstance();
    if (store->deviceCopyIsNewer(slot)) {
        // Saved here after the cloud's copy, whose upload never arrived: the player hears which copy comes, and the
        // cloud gets it. The same save, only written again here, comes without a word.
        if (!store->deviceCopyIsTheCloudsSave(slot)) GlobalPrompt::showGlobalPrompt(LL("save_device_copy_newer"));
        controller().storeCellClick();
        store->uploadDeviceCopy(slot);
    } else if (store->isCloud(slot) && !store->compareLocalHistory(slot)) {
        store->downloadStoreFileFormServer(slot);
    } else {
        controller().storeCellClick();
    }
}

}  // namespace

void StoreLoadView::show(bool visible) {
    // Showing an open panel again refreshes it. Hiding a closed one does nothing, since reload()
    // returns at once.
    if (visible == isOpen()) return reload();
    if (!visible) {
        close();
        return playPanelSound(false);
    }
    // The layout has to exist before its parts are looked up below.
    initcsbFiles();
    part("img_zb")->setPicture(isLoading() ? "img_ty_PList/bg_biaoti_dq.png" : "img_ty_PList/bg_biaoti_bc.png");
    // The automatic save buttons are decided here, once per opening; turning pages does not change
    // them.
    offerAutomaticSave("Button_3", SaveSlot::Auto, controller().model().hasAutoSave);
    offerAutomaticSave("Button_3_0", SaveSlot::PerRound, controller().model().hasRoundSave);
    dropIn(view());
    reload();
}

// Runs on each opening and ends with the handlers bound to the new layout. The arrows call
// reload() themselves, because a change of page in the controller does not redraw the table.
void StoreLoadView::initcsbFiles() {
    openLayout("ty_BaoCun.csb", {.zOrder = kZOrder, .mask = true});
    addTable();
    bindSilentClick(part("LeftArrow"), [this] {
        controller().goPreviousPage();
        reload();
    });
    bindSilentClick(part("RightArrow"), [this] {
        controller().goNextPage();
        reload();
    });
    onClick("close", [] { controller().show(false); });
    onClick("btnCloudFile", [] {
        // The direction goes first: show(true) asks the service for permission to save or to load,
        // depending on it.
        CloudFileController::getInstance()->setType(controller().getType());
        CloudFileController::getInstance()->show(true);
    });
    // The layout may lack this button, so it is looked up as optional.
    if (Widget* warning = optionalPart("btnWarning")) {
        warning->setVisible(StoreManager::getInstance()->useNewStore());
        bindSilentClick(warning, [] { StroeWarningController::getInstance()->show(true); });
    }
}

void StoreLoadView::addTable() {
    // The template is loaded once and kept for later openings, while the table is created anew
    // each time.
    if (!cellTemplate_) cellTemplate_ = require<Widget>(widgets::loadLayout("ty_BaoCun1.csb"), "Panel_3");
    // The layout's list serves as a placeholder: it is hidden, and the table takes over its size,
    // anchor, position and parent.
    Widget* place = part("ListView_4");
    place->setVisible(false);
    table_ = widgets::TableView::create(this, place->getContentSize());
    table_->setAnchorPoint(place->getAnchorPoint());
    table_->setPosition(place->getPosition());
    table_->setDelegate(this);
    place->getParent()->addChild(table_);
    // A page of slots shows whole: the wheel turns the pages, as the arrows do, towards the player to the next.
    table_->setWheelHandler([this](engine::Vec2 notches) {
        // A purely sideways movement turns no page and is answered with false.
        if (notches.y == 0) return false;
        notches.y < 0 ? controller().goNextPage() : controller().goPreviousPage();
        reload();
        return true;
    });
    setListViewTouch(true);
}

void StoreLoadView::offerAutomaticSave(std::string_view button, int slot, bool exists) {
    // The order of the tests matters: isBarred reads the save, and is reached when loading and the
    // save exists.
    part(button)->setVisible(isLoading() && exists && !isBarred(slot));
    bindSilentClick(part(button), [slot] { askToLoadAutomaticSave(slot); });
}

void StoreLoadView::reload() {
    if (!isOpen()) return;
    // A cleared stage counts as fighting too. The button to the single cloud save is hidden then,
    // and also whenever the new store is in use.
    const bool fighting = history->inBattle() || history->game_state == GameState::StageCleared;
    const char* picture = isLoading() ? "btn_ty_PList/btn_ydd.png" : "btn_ty_PList/btn_ycd.png";
    auto* cloud = part<widgets::Button>("btnCloudFile");
    cloud->loadTextures(picture, picture);
    cloud->setVisible(!fighting && !StoreManager::getInstance()->useNewStore());
    if (Widget* page = optionalPart("Text_page"))
        page->setText(fmt::format("{} / {}", controller().getCurrPage() + 1, StoreLoadModel::kPages));
    table_->reloadData();
}

void StoreLoadView::setListViewTouch(bool enabled) {
    // May be called before the first opening, when there is no table yet.
    if (table_) table_->setTouchEnabled(enabled);
}

engine::Rect StoreLoadView::getFirstCellRect() {
    if (!table_) return {};
    // Ends the movement begun by dropIn and puts the panel in the middle, so that the rectangle is
    // not measured halfway.
    view()->stopAllActions();
    view()->setPosition(visibleSize().center());
    const engine::Size cell = cellTemplate_->getContentSize();
    // Takes the lower left corner of the top cell. In a table 500 high with cells of 100, that is
    // y = 400 before the conversion to world space.
    const engine::Vec2 corner = table_->convertToWorldSpace({0, table_->getHeight() - cell.height});
    return {corner.x, corner.y, cell.width, cell.height};
}

bool StoreLoadView::popView() {
    controller().show(false);
    return true;
}

void StoreLoadView::mouseScroll(float amount, engine::Vec2 point) {
    // The bounding box is in the coordinates of the table's parent, so the point is converted to
    // those first. The table is not touched while the panel is closed.
    if (isOpen() && table_->getBoundingBox().containsPoint(table_->getParent()->convertToNodeSpace(point)))
        table_->scrollTo({0, table_->getScrollOffset().y + amount});
}

int StoreLoadView::numberOfCellsInTableView(widgets::TableView*) {
    // Always a full page, so empty slots get a cell too and can be saved into.
    return StoreLoadModel::kSlotsPerPage;
}

engine::Size StoreLoadView::tableCellSizeForIndex(widgets::TableView*, int) {
    return cellTemplate_->getContentSize();
}

// Reuses a cell when the table has one to spare, and finds its content by the name given at
// creation. The tag carries the index across all pages, which tableCellTouched reads back: row 1
// of page 2 has index 2 * kSlotsPerPage + 1.
widgets::TableViewCell* StoreLoadView::tableCellAtIndex(widgets::TableView* table, int row) {
    widgets::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = widgets::TableViewCell::create();
        Widget* content = cellTemplate_->clone();
        content->setName("listViewCell");
        cell->addChild(content);
    }
    const int index = controller().getCurrPage() * StoreLoadModel::kSlotsPerPage + row;
    cell->setTag(index);
    fillCell(cell->getChild("listViewCell"), index);
    return cell;
}

void StoreLoadView::tableCellTouched(widgets::TableView*, widgets::TableViewCell* cell) {
    const int index = cell->getTag(), slot = index + 1;
    const bool loading = isLoading();
    // Selected before the checks below, so the selection moves even when the touch leads to no
    // question.
    controller().select(index);
    // There is nothing to load from an empty slot; when saving, it is a valid target.
    if (loading && !controller().model().find(index)) return;
    if (StoreManager::getInstance()->refuseBanned(slot)) return;

    // Direction and slot are captured by value, so the choice between saving and loading follows
    // the question that was asked. Any answer but CONFIRM changes nothing except the selection
    // already made.
    const auto onAnswer = [loading, slot](ComformScreenController::EventType answer) {
        if (answer != ComformScreenController::CONFIRM) return;
        if (loading)
            QvAccountState::getInstance()->checkUserLoginState([slot] { loadNewestCopy(slot); });
        else
            controller().storeCellClick();
    };
    const StoreLoadData* summary = controller().model().find(index);
    // The question depends on the direction, on whether the slot holds a save and on whether that
    // save is damaged. The slot number is formatted into the localized text.
    const char* question = slotQuestion(loading, summary != nullptr, summary && summary->damaged);
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(checkedFormat(LL(question), slot), onAnswer, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}
