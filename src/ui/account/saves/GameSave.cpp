/*
 * Runs the slot list of the save screen, which serves both saving and loading as mode_ decides.
 * Opening it drops the summaries read before and builds the screen anew, and the list then asks
 * for its rows one by one. A confirmed tap goes on to the functions in saves, which do the work,
 * and the screen closes only when they report success. The two automatic saves bypass the list and
 * read their own summary for the question.
 */
#include "ui/account/saves/GameSave.h"

#include <algorithm>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/activities/ActivityTaskData.h"
#include "ui/common/CommonPopScreen.h"

namespace {

constexpr int kListedPlayers = 1, kEveryPlayer = 2;
constexpr int kEveryActivity = -1;

// A rule other than these two values allows nobody; the listed case compares the player's token
// with the entries of cloudUpload.
bool maySpecialUpload() {
    const int rule = modConst->SPECIAL_CLOUDFILE_UPLAD;
    return rule == kEveryPlayer ||
           (rule == kListedPlayers && std::ranges::count(qvData->cloudUpload, qvData->playerToken) > 0);
}

}  // namespace

bool GameSave::init() {
    specialUpload = maySpecialUpload();
    getUserName();
    saves::checkSavesStates();
    return true;
}

void GameSave::setShowTypeAndShow(LOADSAVETYPE type) {
    // The mode must be set before show, as build picks the title page by it.
    mode_ = type;
    show(true);
}

void GameSave::show(bool visible) {
    // The model and the set of read indexes are emptied together. loadHistory appends and find
    // gives the first match, so a summary left behind would hide the one read next.
    slotModel = {};
    readSlots.clear();
    if (!visible) return close();
    build();
    readNameUnlessRead();
}

bool GameSave::isShown() const {
    return modConst->NEW_GAME_SAVE != 0 && isOpen() &&
           component()->getController("ctrl_pop")->getSelectedIndex() == kCloudPanel;
}

void GameSave::build() {
    const engine::Vec2 scrolled = list_ ? list_->getScrollOffset() : engine::Vec2();
    if (isOpen()) close();
    ui::Component* screen = openComponent("CunDangUI", "view_cunDangUI", {.backKey = false});
    screen->setPage("ctrl_title", mode_);
    if (ui::Object* mask = screen->getChild("mask")) {
        const engine::Size visible = visibleSize();
        mask->setPivot(0.5f, 0.5f);
        // Stretches the mask to the proportions of the visible area. For a 1000 by 500 screen
        // shown in 2000 by 1500 the factor is 1000 * 1500 / (2000 * 500) = 1.5, and the centred
        // pivot spreads it evenly up and down.
        mask->setScaleY(screen->getWidth() * visible.height / (visible.width * screen->getHeight()));
    }

    list_ = part<ui::List>("list_items");
    list_->setItemRenderer([this](int index, ui::Object* row) { loadSaveList(index, row); });
    list_->setVirtual();
    list_->setNumItems(StoreLoadModel::kSlots);
    list_->scrollTo(scrolled);

    bindClick(screen->getChild("btn_close"), [this] { show(false); });
    onClick("btn_auto", [this] { loadAutoSave(); });
    onClick("btn_round", [this] { loadRoundSave(); });
    onClick("btn_cloud", [this] { loadCloudSave(); });
    bindSilentClick(part("view_cloudSave/btn_close"), [this] {
        playPanelSound(false);
        showPage(kSlotList);
    });
}

void GameSave::loadSaveList(int index, ui::Object* row) {
    // With the special upload on, no summary is read, so rows keep the text of an unused slot and
    // a tap to load ends in onRowClicked.
    if (!specialUpload && !readSlots.contains(index)) loadSaveByIndex(index);
    SaveItem item{.id = "NO." + std::to_string(index + 1), .name = LL("weishiyongjilu")};
    // A damaged slot keeps its number and shows its description alone; level and time stay blank.
    if (const StoreLoadData* summary = slotModel.find(index); summary && summary->damaged)
        item.name = summary->description();
    else if (summary)
        item = {item.id, "LV." + std::to_string(summary->lv), summary->description(), summary->time};
    setSaveItem(row, item);
    // Bound at each rendering, because a virtual list reuses a row object for other indexes.
    bindClick(row, [this, index] { onRowClicked(index); });

    ui::Object* upload = row->getChild("btn_specialUpload");
    if (!upload) return;
    upload->setVisible(specialUpload);
    upload->addClickListener(
        [this, index](ui::Event& event) {
            // The button lies inside the row, so without this the tap would go on to the row and
            // open its own question too.
            event.stopPropagation();
            selectedSlot = index;
            getSaveCloudPermission();
        },
        this);
}

void GameSave::loadSaveByIndex(int index) {
    slotModel.loadHistory(index);
    // Noted even when the slot was empty and added no record, so that scrolling back does not look
    // for its file again.
    readSlots.insert(index);
}

void GameSave::setSaveItem(ui::Object* row, const SaveItem& item) {
    widgets::require<ui::Object>(row, "text_id")->setText(item.id);
    widgets::require<ui::Object>(row, "text_lv")->setText(item.level);
    widgets::require<ui::Object>(row, "text_name")->setText(item.name);
    widgets::require<ui::Object>(row, "text_time")->setText(item.time);
}

// The action runs from the dialog's answer, after this call has returned, so it must not capture
// locals by reference. Cancelling drops it.
void GameSave::confirmSlot(int number, std::function<void()> action, bool holdsGame, bool damaged) const {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(
        checkedFormat(LL(slotQuestion(isLoading(), holdsGame, damaged)), number), CommonPopScreen::TYPE_CONFIRM_CANCEL,
        [action = std::move(action)](CommonPopScreen::EventType answer) {
            if (answer == CommonPopScreen::EVENT_CONFIRM) action();
        });
}

void GameSave::onRowClicked(int index) {
    selectedSlot = index;
    // An empty slot offers nothing to load. A damaged one has a summary and goes on to the
    // question.
    if (isLoading() && !slotModel.find(index)) return;
    const StoreLoadData* summary = slotModel.find(index);
    confirmSlot(
        index + 1,
        [this, index] {
            // A failed save or load leaves the list open for another choice.
            if (saveItemClickEvent(index)) show(false);
        },
        summary != nullptr, summary && summary->damaged);
}

bool GameSave::saveItemClickEvent(int index) {
    const int slot = index + 1;
    if (!isLoading()) return saves::saveToSlot(slot);

    // The callback runs on the restored game, before its screen opens, and does not run when the
    // save cannot be read.
    const bool loaded = saves::loadFromSlot(slot, [slot] {
        ActivityTaskData tasks;
        tasks.updateLoginToServer();
        tasks.getActivityDataFromServerByLogin(kEveryActivity, [](Json::Value&) {});
        tasks.readTaskDataFromSaveFile(slot);
        KQDa::onEvent("Load-in", {{"p0", "Load"}, {"p1", std::to_string(slot)}});
    });
    // Tested after the load, so inStory tells of the restored game; after a failure history would
    // still be the old one.
    if (loaded && history->inStory()) {
        qvData->checkVariable();
        qvData->updateTaskDataToServer();
    }
    return loaded;
}

void GameSave::askToLoadAutomaticSave(int slot) {
    const auto load = [this, slot] {
        if (saves::loadAutomaticSave(slot)) show(false);
    };
    // A model of its own reads the slot at the moment of the tap, since the battle rewrites these
    // slots by itself.
    StoreLoadModel saved;
    saved.loadHistory(slot - 1);
    // Points into the local model, so the question's text is made before this method returns, and
    // the dialog keeps only the copied load.
    const StoreLoadData* summary = saved.find(slot - 1);
    // One that no battle has written yet says so as it loads nothing.
    if (!summary) return load();
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(saves::automaticSaveQuestion(slot, *summary),
                                                           CommonPopScreen::TYPE_CONFIRM_CANCEL,
                                                           [load](CommonPopScreen::EventType answer) {
                                                               if (answer == CommonPopScreen::EVENT_CONFIRM) load();
                                                           });
}

void GameSave::loadAutoSave() {
    askToLoadAutomaticSave(SaveSlot::Auto);
}

void GameSave::loadRoundSave() {
    askToLoadAutomaticSave(SaveSlot::PerRound);
}
