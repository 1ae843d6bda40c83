/*
 * Fills the two layers in which the player picks a group of stages. Both draw label tabs and take
 * their groups from sortStageGroupList, which filters by selectedLabelId; checkStageIsOpen then
 * decides what a tap on a group does. The older layer opens a tapped group straight away. The
 * newer one keeps the group in the middle of a scrolling list in selectedStageGroup, shows its
 * rewards and opens it with a separate button. Tapping a label changes selectedLabelId first and
 * refills the list afterwards.
 */
#include <fmt/format.h>

#include <cmath>

#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/scroll/Scroller.h"
#include "screens/classic/menu/MenuActions.h"
#include "script/ScriptHandler.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/challenge/BattleChallengeViewImpl.h"
#include "ui/challenge/Pictures.h"
#include "ui/common/EmptyListNote.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"

using challenge::GroupState;

namespace {

constexpr int kEntrySceneTag = 10;
/// The watchtower's story scene.
constexpr int kEntryScene = 4000;
/// The centred list's rows lie this far apart beyond their own height.
constexpr float kRowSpacing = 100;
constexpr float kScrollSeconds = 0.3f;

// An object that is no button, or null, is passed over, since the cast then gives null.
void selectButton(ui::Object* item, bool selected) {
    if (auto* button = dynamic_cast<ui::Button*>(item)) button->setSelected(selected);
}

/// Fills `tabs` with a tab a label, the first one selected; a tap calls `onTap` with the label's place and id.
void fillLabelTabs(ui::List* tabs, const Json::Value& labels,
                   const std::function<void(int position, int labelId, ui::Object* tab)>& onTap) {
    tabs->removeChildrenToPool();
    for (int i = 0; i < js::size(labels); ++i) {
        const Json::Value& label = js::at(labels, i);
        ui::Object* tab = tabs->addItemFromPool();
        for (const char* name : {"n2", "n3"}) tab->getChild(name)->setText(js::getString(label, "label_name"));
        selectButton(tab, i == 0);
        const int labelId = js::getInt(label, "label_id");
        // Each handler holds its own copy of onTap, so the caller may pass a temporary. The tap
        // does not move the selection mark; a layer that wants this does it in onTap.
        bindClick(tab, [onTap, i, labelId, tab] { onTap(i, labelId, tab); });
    }
}

void showGroupTime(const Json::Value& group) {
    GlobalPrompt::showGlobalPrompt(challenge::describeOpenTime(group));
}

}  // namespace

// ---- The older layer: label tabs, the pass log and a plain list of groups. A package may leave out any of them.

Json::Value BattleChallengeViewImpl::sortStageGroupList() const {
    // Filters without reordering: label 0 lets all groups through, and label 3 keeps those whose
    // label_id is 3. Starting from an array value keeps an empty result an array.
    Json::Value groups = Json::arrayValue;
    for (int i = 0; i < js::size(stageGroupData); ++i) {
        const Json::Value& group = js::at(stageGroupData, i);
        if (selectedLabelId == 0 || js::getInt(group, "label_id") == selectedLabelId) groups.append(group);
    }
    return groups;
}

void BattleChallengeViewImpl::updateStageGroupLayer() {
    show(true);
    if (auto* tabs = optionalPart<ui::List>("n6"))
        fillLabelTabs(tabs, stageGroupLabel, [this](int position, int labelId, ui::Object*) {
            optionalPart<ui::Loader>("n0")->setURL(
                challenge::labelPicture(js::getString(js::at(stageGroupLabel, position), "stagebg")));
            selectedLabelId = labelId;
            updateStageGroupList();
        });
    if (auto* log = optionalPart<ui::List>("n8/n1")) {
        log->removeChildrenToPool();
        const Json::Value groups = sortStageGroupList();
        for (int j = 0; j < js::size(stageGroupLog); ++j) {
            const Json::Value& pass = js::at(stageGroupLog, j);
            ui::Object* item = log->addItemFromPool();
            item->getChild("n4")->setText(fmt::format("No.{}", j + 1));
            item->getChild("n5")->setText(js::getString(pass, "gpname"));
            item->getChild("n6")->setText(js::getString(pass, "gkname"));
            // passTime is read as a double because a count of milliseconds since 1970 does not fit
            // a 32-bit int. The division leaves whole seconds: 90500 becomes 90.
            item->getChild("n7")->setText(KQDa::timestampToTimeString2(
                static_cast<int64_t>(js::getDouble(pass, "passTime") / 1000), KQDa::kMonthDayAndTime));
            const int gpid = js::getInt(pass, "gpid");
            GroupState state = GroupState::Open;
            for (int i = 0; i < js::size(groups); ++i)
                if (js::getInt(js::at(groups, i), "gpid") == gpid) {
                    state = challenge::checkStageIsOpen(js::at(groups, i), clock);
                    break;
                }
            // A grayed entry still gets a click handler, so that a tap can say that the group is
            // not open.
            item->setGrayed(state != GroupState::Open);
            item->getChild("n8")->setVisible(state != GroupState::Open);
            // The log numbers stages from 1 and the view from 0: gkid 1 is stageIndex 0.
            const int stageIndex = js::getInt(pass, "gkid") - 1;
            bindClick(item, [this, gpid, stageIndex, state] { openPassLogEntry(gpid, stageIndex, state); });
        }
        sayWhenEmpty(log, log->numChildren() == 0, ListGround::Dark);
    }
    updateStageGroupList();
}

void BattleChallengeViewImpl::openPassLogEntry(int gpid, int stageIndex, GroupState state) {
    // The callback may run after the screen has gone, so the watch is tested before any member is
    // touched. The state was worked out when the log was filled, not at the tap.
    const Lifetime::Watch screen = lifetime.watch();
    checkStageIsInvalid(gpid, stageIndex, [this, screen, gpid, stageIndex, state] {
        if (!screen) return;
        if (stageCheckDone && state == GroupState::Open) return getStageInfoFromResponse(gpid, stageIndex);
        GlobalPrompt::showGlobalPrompt(BattleChallengeViewImpl::kNotOpenYet);
    });
}

void BattleChallengeViewImpl::updateStageGroupList() {
    auto* list = optionalPart<ui::List>("n5");
    if (!list) return;
    const Json::Value groups = sortStageGroupList();
    list->removeChildrenToPool();
    for (int i = 0; i < js::size(groups); ++i) {
        const Json::Value& group = js::at(groups, i);
        ui::Object* entry = list->addItemFromPool();
        entry->getChild<ui::Loader>("n0")->setURL(challenge::groupPicture("img/stageGroupImg/", group));
        entry->getChild("n1")->setText(js::getString(group, "gpname"));
        // Entries come from a pool and may still be gray from an earlier use.
        entry->setGrayed(false);
        switch (challenge::checkStageIsOpen(group, clock)) {
            case GroupState::Open:
                // The group is captured by value because the local list it belongs to ends with
                // this method.
                bindClick(entry, [this, group] {
                    selectedStageGroup = group;
                    getStageInfoFromResponse(js::getInt(group, "gpid"), -1);
                });
                // This continues the for loop and so skips the graying below, which the other
                // cases reach through break.
                continue;
            case GroupState::ConditionsUnmet: bindClick(entry, [this, group] { showStageGroupInfo(group); }); break;
            case GroupState::OutsideDates:
                bindClick(entry, [] { GlobalPrompt::showGlobalPrompt(BattleChallengeViewImpl::kNotOpenYet); });
                break;
            case GroupState::OutsideHours: bindClick(entry, [group] { showGroupTime(group); }); break;
        }
        entry->setGrayed(true);
    }
}

void BattleChallengeViewImpl::showStageGroupInfo(const Json::Value& group) {
    // Page 1 of c5 shows the conditions text, and a tap on the mask goes back to page 0.
    mainView()->setPage("c5", 1);
    part("n40/n3/n0")->setText(js::getString(group, "gpinfo"));
    bindSilentClick(part("n40/mask"), [this] { mainView()->setPage("c5", 0); });
}

// ---- The newer layer: a centred list of the label's groups, with the rewards of the one in the middle.

void BattleChallengeViewImpl::initNewStageGroupLayer() {
    // n20 is the battle value that updateNewStageGroupInfo writes; it is filled even while hidden
    // here.
    const bool kmz = modConst->OPEN_KMZ == 1;
    for (const char* name : {"n48/n14", "n48/n20"}) part(name)->setVisible(kmz);
    part<ui::Loader>("n48/n6")->setURL("MissingDefaults/BattleChallenge/bg_2.png");
}

void BattleChallengeViewImpl::updateNewStageGroupLayer() {
    show(true);
    fillLabelTabs(part<ui::List>("n48/n3"), stageGroupLabel, [this](int position, int labelId, ui::Object* tab) {
        // fillLabelTabs marks just the first tab, so moving the mark on a tap is done here.
        for (ui::Object* other : part<ui::List>("n48/n3")->getWidgets()) selectButton(other, other == tab);
        selectNewLabelTab(position, labelId);
    });
    bindClick(part("n48/n21"), [this] { startEntryScene(); });
    updateNewStageGroupList();
}

void BattleChallengeViewImpl::selectNewLabelTab(int position, int labelId) {
    // Must be cleared before the list is refilled: loadNewStageGroupList picks a group only while
    // none is selected, and otherwise the old label's group would stay on show.
    selectedStageGroup = Json::nullValue;
    part<ui::Loader>("n48/n6")->setURL(
        challenge::labelPicture(js::getString(js::at(stageGroupLabel, position), "stagebg")));
    selectedLabelId = labelId;
    updateNewStageGroupList();
    part<ui::List>("n48/n1")->scrollToView(0, false, true);
}

void BattleChallengeViewImpl::updateNewStageGroupList() {
    // Kept in a member because the renderer and the click handlers read it long after this method
    // returns. It is replaced before the row count, so that rows are drawn from the new groups.
    labelGroups = sortStageGroupList();
    auto* list = part<ui::List>("n48/n1");
    list->setVirtual();
    list->setItemRenderer([this](int position, ui::Object* entry) { loadNewStageGroupList(position, entry); });
    // One hidden row at each end lets the first and last group reach the middle. Five groups make
    // seven rows, with group 0 in row 1 and group 4 in row 5.
    list->setNumItems(js::size(labelGroups) + 2);
    list->addListener(
        ui::EventType::Scroll, [this](ui::Event&) { onScroll(); }, this);
    list->addListener(
        ui::EventType::ScrollEnd,
        [this](ui::Event&) {
            // updataScroll needs the row found by onScroll, so the reset comes after it. Row 0 is
            // a hidden one, so another ScrollEnd without scrolling in between changes nothing.
            updataScroll();
            newListCurrentIndex = 0;
        },
        this);
}

void BattleChallengeViewImpl::loadNewStageGroupList(int position, ui::Object* entry) {
    auto* list = part<ui::List>("n48/n1");
    // The two end rows hold no group. They must be hidden here, and shown again below, because the
    // list reuses its entries for different rows.
    if (position == 0 || position == list->getNumItems() - 1) return entry->setVisible(false);
    entry->setVisible(true);
    const int index = position - 1;
    const Json::Value& group = js::at(labelGroups, index);
    entry->getChild<ui::Loader>("n0")->setURL(challenge::groupPicture("img/newstageGroupImg/", group));
    entry->getChild("n1")->setText(js::getString(group, "gpname"));
    // The first group drawn after a label change becomes the selected one, so the reward panel is
    // never left without a group when the label has some.
    if (selectedStageGroup.empty()) {
        selectButton(entry, true);
        selectedStageGroup = group;
        updateNewStageGroupInfo();
    }
    entry->setGrayed(false);
    switch (challenge::checkStageIsOpen(group, clock)) {
        // Returning here avoids the graying at the end. A tap on an open group centres it; the
        // closed ones explain themselves and leave the selection alone.
        case GroupState::Open: return bindClick(entry, [this, index, entry] { centreNewGroupItem(index, entry); });
        case GroupState::ConditionsUnmet:
            bindClick(entry, [this, index] { showStageGroupInfo(js::at(labelGroups, index)); });
            break;
        case GroupState::OutsideDates:
            bindClick(entry, [] { GlobalPrompt::showGlobalPrompt(BattleChallengeViewImpl::kNotOpenYet); });
            break;
        case GroupState::OutsideHours:
            bindClick(entry, [this, index] { showGroupTime(js::at(labelGroups, index)); });
            break;
    }
    entry->setGrayed(true);
}

void BattleChallengeViewImpl::onScroll() {
    auto* list = part<ui::List>("n48/n1");
    // The pitch is measured on the first child, so an empty list has to leave first.
    if (list->numChildren() == 0) return;
    const float pitch = list->getChildAt(0)->getHeight() + kRowSpacing;
    const float scrolled = list->getScrollOffset().y;
    // Finds the row under the middle of the view. With rows 200 high the pitch is 300; a view of
    // 900 scrolled by 300 gives (450 + 300) / 300 = 2.5, so row 2, which is group 1.
    newListCurrentIndex = static_cast<int>(std::floor((list->getHeight() / 2 + scrolled) / pitch));
    for (ui::Object* child : list->getWidgets()) selectButton(child, list->indexOf(child) == newListCurrentIndex);
}

void BattleChallengeViewImpl::updataScroll() {
    const int centred = newListCurrentIndex;
    // Rejects the hidden end rows: with five groups, rows 0 and 6. What remains is shifted by one
    // to find the group, so row 2 selects group 1.
    if (centred <= 0 || centred >= part<ui::List>("n48/n1")->getNumItems() - 1) return;
    if (centred - 1 >= js::size(labelGroups)) return;
    selectedStageGroup = js::at(labelGroups, centred - 1);
    updateNewStageGroupInfo();
}

void BattleChallengeViewImpl::centreNewGroupItem(int index, ui::Object* entry) {
    auto* list = part<ui::List>("n48/n1");
    for (ui::Object* child : list->getWidgets()) selectButton(child, false);
    const float pitch = list->getChildAt(0)->getHeight() + kRowSpacing;
    // Puts the middle of the group's row in the middle of the view, the + 1 skipping the hidden
    // first row. For group 1, rows 200 high and a view of 900: 600 - 450 + 100 = 250. From there
    // onScroll computes 700 / 300 and finds row 2 again.
    const float offset = (index + 1) * pitch - list->getHeight() / 2 + (pitch - kRowSpacing) / 2;
    list->scrollTo({list->getScrollOffset().x, offset}, kScrollSeconds);
    // Selected at the tap, without waiting for the scroll to end, so the rewards change at once.
    selectedStageGroup = js::at(labelGroups, index);
    selectButton(entry, true);
    updateNewStageGroupInfo();
}

void BattleChallengeViewImpl::updateNewStageGroupInfo() {
    const int gpid = js::getInt(selectedStageGroup, "gpid");
    part("n48/n9")->setText(js::getString(selectedStageGroup, "gpname"));
    const RewardView& rewards = qvData->dicRewardView.rowOrEmpty(gpid);
    part("n48/n20")->setText(std::to_string(rewards.battle_value));

    auto* faces = part<ui::List>("n48/n18");
    faces->removeChildrenToPool();
    for (const int hid : rewards.hid) {
        // 0 marks an unused place in the reward row. Other ids count from 1, so hid 1 is actor 0,
        // and one without an actor is skipped.
        if (hid == 0) continue;
        const HistoryActor* general = history->actor(hid - 1);
        if (!general) continue;
        faces->addItemFromPool()->getChild("n1")->getChild<ui::Loader>("n0")->setURL(facePicture(general->faceId));
    }

    auto* items = part<ui::List>("n48/n19");
    items->removeChildrenToPool();
    const auto addItem = [&](const std::string& picture, std::function<void()> open) {
        ui::Object* cell = items->addItemFromPool();
        // Pooled cells may carry these parts from another use, so they are hidden each time.
        for (const char* name : {"n2", "n3", "n4"}) cell->getChild(name)->setVisible(false);
        cell->getChild<ui::Loader>("n1")->setURL(picture);
        bindClick(cell, std::move(open));
    };
    for (const int special : rewards.specialItem) {
        // A negative result means that the special item has no row. Otherwise the result is the
        // row to read, which need not equal the item's number.
        if (special == 0 || qvData->inSpecialItemList(special) < 0) continue;
        const SpecialItemList& record = qvData->dicSpecialItem.rowOrEmpty(qvData->inSpecialItemList(special));
        addItem(fmt::format("SpecialItem/{}.png", record.imgid),
                [id = record.gold_id] { GoodDetailView::getInstance()->loadGoodDetail(id); });
    }
    for (const int item : rewards.goodid) {
        // Item ids count from 1 and rows from 0: item 7 is row 6. The range test comes before the
        // row is read.
        if (item == 0 || !qvData->dicItem.inRange(item - 1)) continue;
        addItem(fmt::format("Items/{}.png", qvData->dicItem[item - 1].image_id),
                [index = item - 1] { GoodDetailView::getInstance()->loadGoodDetailFromGood(index); });
    }
    // The group is read at the tap, so the button follows whatever group is selected by then.
    bindClick(part("n48/n8"), [this] { getStageInfoFromResponse(js::getInt(selectedStageGroup, "gpid"), -1); });
}

/// The watchtower: a story hub of its own, from which the menu bar's return button leads back.
void BattleChallengeViewImpl::startEntryScene() {
    ScriptHandler script;
    // The view closes only after a successful jump; otherwise the player stays on this screen.
    if (!MainMenuBar::jumpToScene(kEntryScene, script, kEntrySceneTag, false)) return;
    closeView();
}
