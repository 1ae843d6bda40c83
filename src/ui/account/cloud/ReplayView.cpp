/*
 * Shows the controller's replays in a table of recycled cells. The view keeps no rows of its own:
 * each cell reads its entry from the controller by index, and a touch hands the index back to
 * start the replay. The two switch buttons change the controller's settings and ask for a new
 * list, whose reply calls `reload`.
 */
#include "ui/account/cloud/ReplayView.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "net/NetSprite.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/account/cloud/ReplayController.h"
#include "ui/common/KeyBackController.h"

using widgets::require;
using widgets::Widget;

namespace {

constexpr int kReplayListZOrder = 60;
constexpr float kUnitsPerNotch = 30;
constexpr const char* kDefaultHead = "img_morentouxiang.png";

ReplayController& controller() {
    return *ReplayController::getInstance();
}

void showHead(Widget* frame, const std::string& url) {
    // A recycled cell already has a head sprite. It gets the default image again before the new
    // address, so that it does not go on showing the picture of the row it served before.
    if (auto* head = frame->getChildByName<NetSprite>("headSprite")) {
        head->setDefaultImage(kDefaultHead);
        head->setImageUrl(url);
    } else if ((head = NetSprite::create(kDefaultHead, frame->getContentSize(), url))) {
        head->setAnchorPoint({0, 0});
        frame->addChild(head, 0, "headSprite");
    }
}

}  // namespace

void ReplayView::open(engine::Node* parent) {
    dropIn(openLayout("lu_xiang_main.csb", {.zOrder = kReplayListZOrder, .mask = true, .parent = parent}));
    KeyBackController::getInstance()->pushViewController(this, this, nullptr);
    // Loaded before the table exists, because the table asks this view for the cell size, which is
    // the template's.
    cellTemplate = require<Widget>(widgets::loadLayout("lu_xiang_chang.csb"), "Panel_2");

    // The layout's own list is a placeholder: the table takes over its size, position and parent,
    // so these are read before it is removed.
    const Widget* place = part("videoListView");
    table = widgets::TableView::create(this, place->getContentSize());
    table->setPosition(place->getPosition());
    table->setDelegate(this);
    place->getParent()->addChild(table);
    part("videoListView")->removeFromParent();

    onClick("btn_close", [this] { popView(); });
    onClick("ben_guan", [this] {
        // Between battles there is no stage to narrow the list to.
        if (!controller().stageFilter && history->inStory()) return;
        controller().stageFilter = !controller().stageFilter;
        refreshTabs();
        controller().sendHttpGetReplayList(controller().stageFilter, controller().sortType);
    });
    onClick("zui_xin", [this] {
        controller().sortType = controller().sortType == ReplayController::kNewest ? ReplayController::kMostWatched
                                                                                   : ReplayController::kNewest;
        refreshTabs();
        controller().sendHttpGetReplayList(controller().stageFilter, controller().sortType);
    });
    refreshTabs();
    // Until the reply to the request that follows the opening arrives, the rows of the last fetch
    // are shown.
    reload();
}

void ReplayView::refreshTabs() {
    setText("ben_guan_txt", LL(controller().stageFilter ? "suoyouguan" : "benguan"));
    setText("zui_xin_txt", LL(controller().sortType == ReplayController::kNewest ? "zuixin" : "zuire"));
}

void ReplayView::reload() {
    table->reloadData();
}

// Leaving the list brings the menu bar back. Starting a replay calls `close` directly instead,
// since the bar is to stay hidden during the playback.
bool ReplayView::popView() {
    playPanelSound(false);
    close();
    restoreMenuBar();
    return true;
}

int ReplayView::numberOfCellsInTableView(widgets::TableView*) {
    return static_cast<int>(controller().replays().size());
}

// A recycled cell still carries its former row's content, so every field is set again, and the
// highlight is cleared. `at` throws for an index past the list, so the table has to be reloaded
// whenever the controller's list changes.
widgets::TableViewCell* ReplayView::tableCellAtIndex(widgets::TableView* asking, int index) {
    widgets::TableViewCell* cell = asking->dequeueCell();
    if (!cell) {
        cell = widgets::TableViewCell::create();
        cell->addChild(cellTemplate->clone(), 0, "listViewCell");
    }
    const ReplayConfigData& entry = controller().replays().at(index);
    showHead(require<Widget>(cell, "Image_58"), entry.headURL);
    require<Widget>(cell, "img_bg_pressed")->setVisible(false);
    require<Widget>(cell, "name")->setText(entry.gamePlayerName);
    require<Widget>(cell, "deng_ji")->setText(fmt::format("Lv.{}", entry.grade));
    require<Widget>(cell, "guan_ka")->setText(entry.stageName);
    require<Widget>(cell, "hui_he")->setText(checkedFormat(LL("%d回合"), entry.rounds));
    require<Widget>(cell, "guan_kan_ci_shu")->setText(std::to_string(entry.viewers));
    require<Widget>(cell, "fen_shu_text")->setText(std::to_string(entry.score));
    return cell;
}

void ReplayView::tableCellTouched(widgets::TableView*, widgets::TableViewCell* cell) {
    controller().downloadAndShowReplay(cell->getIdx());
}

// Each live cell is set on every move, so the highlight goes from the row that the mouse has left
// as it comes to the one below it. Rows for which the table has no cell are skipped.
void ReplayView::mouseMove(engine::Vec2 point) {
    for (int index = 0; index < numberOfCellsInTableView(table); ++index)
        if (widgets::TableViewCell* cell = table->cellAtIndex(index))
            require<Widget>(cell, "img_bg_pressed")
                ->setVisible(require<Widget>(cell, "listViewCell")->containsWorldPoint(point));
}

// An amount of 2 lowers the vertical offset by 60; scrolling with the mouse outside the table does
// nothing.
void ReplayView::mouseScroll(float amount, engine::Vec2 point) {
    if (table->containsWorldPoint(point))
        table->getScrollPane()->scrollTo(table->getScrollPane()->getScrollOffset() -
                                         engine::Vec2(0, amount * kUnitsPerNotch));
}
