/*
 * Opens the codex and fills its main page from the tables in `qvData` and the progress that the
 * view keeps between openings. `init` first reports the tasks fulfilled by now, then builds the
 * pages, and last asks the service again if it has not answered yet. `updateMainUI` also runs when
 * an answer arrives while the codex shows, so it empties both lists before filling them.
 */
#include "ui/codex/IllustratedView.h"

#include <algorithm>

#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/ui/Ui.h"
#include "ui/codex/IllustratedReward.h"
#include "ui/codex/IllustratedScoreView.h"

namespace {

constexpr int kCodexOrder = ORDER_SCREEN;
/// What a score shows before the service has told it.
constexpr const char* kUntold = "--";

/// What a type entry of the class table opens: an unknown type shows the generals.
int openedType(int type) {
    // Types 2 and 3 stay as they are; 1, 999 and unknown numbers all give 1.
    return type == COLLECT_EQUIPMENT || type == COLLECT_ITEMS ? type : COLLECT_GENERALS;
}

}  // namespace

IllustratedView* IllustratedView::getInstance() {
    engine::Ref<IllustratedView>& held = singleNodeSlot<IllustratedView>();
    // `held` refers to the slot itself, so this assignment is what later calls find. The
    // constructor sends the first read of the progress, but no screen opens here.
    if (!held) held = std::make_unique<IllustratedView>().release();
    return held;
}

bool IllustratedView::init() {
    // Works on the tasks held at this moment: before the first answer the list is empty, and
    // nothing is reported.
    const StateMap fulfilled = calcTaskComplete();
    if (!fulfilled.empty()) checkTaskCompleteToServer(fulfilled);
    loadResource();
    // Its tasks and grades come from the service alone: until it has told them, each opening asks again, and the
    // player hears why they stand empty.
    if (!heardFromService && !reading && !getIllustrateDataFromServer()) online::sayNotGranted(ServiceReply::notSent());
    return true;
}

void IllustratedView::loadResource() {
    mainView = openComponent("TuJianUI", "view_mainUI", {.zOrder = kCodexOrder, .backKey = false});
    ui::require<ui::Loader>(mainView, "n0")->setURL("fgui/bg_1.png");
    pageController = mainView->getController("c1");
    bindSilentClick(ui::require(mainView, "n1"), [this] { goBack(); });
    initListFromResponse();
}

void IllustratedView::goBack() {
    listPanel->setPage("c1", 0);
    // One step back per call: general page to entry page, entry page to main page, and from there
    // the codex closes.
    switch (pageController->getSelectedIndex()) {
        case kEntryPage: pageController->setSelectedIndex(kMainPage); break;
        case kGeneralPage: pageController->setSelectedIndex(kEntryPage); break;
        default: close(); break;
    }
}

void IllustratedView::initListFromResponse() {
    // The answer to a task report comes through here too while the codex is open, so the picked
    // type and classes are reset then as well.
    curType = COLLECT_GENERALS;
    selectClass1 = selectClass2 = -1;
    initMainUI();
    initItemListUI();
    initHeroDetailUI();
}

void IllustratedView::initMainUI() {
    typeList = ui::require<ui::List>(mainView, "n5");
    scoreList = ui::require<ui::List>(mainView, "n46");
    updateMainUI();
}

void IllustratedView::updateMainUI() {
    if (!mainView) return;
    std::map<int, int> collectedGrades;
    const StateMap states = getRewardComplete();
    for (const auto& [id, reward] : getRewardList()) {
        // A grade counts under its type when its state is exactly 1. With grades 4 and 5 of type 2
        // and states 4:1 and 5:0, type 2 gets 1.
        const auto state = states.find(reward->aID);
        if (state != states.end() && state->second == 1) ++collectedGrades[reward->tujianType];
    }

    typeList->removeChildrenToPool();
    for (const auto& [id, category] : qvData->dicTujianClass) {
        ui::Object* entry = typeList->addItemFromPool();
        ui::require<ui::Loader>(entry, "n0")->setURL("img/tujian/" + category.bg);
        ui::require(entry, "n1")->setText(category.name);
        bindSilentClick(entry, [this, type = openedType(category.type)] { openEntryList(type); });
    }

    scoreList->removeChildrenToPool();
    std::vector<const IllustrateReward*> rows;
    for (const auto& [type, row] : qvData->dicTujianChengjiu) rows.push_back(&row);
    std::ranges::stable_sort(rows, {}, &IllustrateReward::id);
    for (const IllustrateReward* found : rows) {
        const IllustrateReward& row = *found;
        ui::Object* panel = scoreList->addItemFromPool();
        const int score = calculateRate(row.type);
        ui::require(panel, "n3")->setText(row.name);
        // Scores and grades that the service never told are no figures of the player's, and offer no rewards.
        ui::require(panel, "n6")->setText(heardFromService ? std::to_string(score) : kUntold);
        // A type without a collected grade has no entry yet; the lookup creates it with 0, so the
        // panel shows "0".
        ui::require(panel, "n7")->setText(heardFromService ? std::to_string(collectedGrades[row.type]) : kUntold);
        ui::require(panel, "n8")->setVisible(heardFromService);
        // The click keeps the score computed for this fill, so the popup shows the same number as
        // the panel until the list is filled again.
        bindSilentClick(ui::require(panel, "n8"), [type = row.type, score] {
            IllustratedScoreView::getInstance()->loadLayerShow(static_cast<ILLUSTRATED_COLLECT_TYPE>(type), score);
        });
    }
}

void IllustratedView::openEntryList(int type) {
    pageController->setSelectedIndex(kEntryPage);
    curType = type;
    selectClass1 = selectClass2 = -1;
    updateItemListUI();
}
