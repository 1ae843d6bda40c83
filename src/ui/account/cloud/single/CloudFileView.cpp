/*
 * Draws the cloud save panel and turns its buttons into confirmed transfers. Opening it builds the
 * layout, picks the title and button for the controller's direction and requests the save's
 * description; the cells appear later, when the reply reaches reload(). Both buttons go through
 * confirmTransfer, whose confirmation calls the controller's storeCellClick.
 */
#include "ui/account/cloud/single/CloudFileView.h"

#include <algorithm>

#include "app/Localization.h"
#include "data/ModConst.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "ui/account/cloud/single/CloudFileController.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"

using widgets::require;
using widgets::Widget;

namespace {

constexpr int kZOrder = 90;
constexpr int kRows = 4, kColumns = 2, kCellsPerPage = kRows * kColumns;

CloudFileController& controller() {
    return *CloudFileController::getInstance();
}

// The transfer starts first and afterEitherAnswer follows, on a cancel as well; left empty, it is
// skipped.
void confirmTransfer(const std::string& question, std::function<void()> afterEitherAnswer = {}) {
    const auto onAnswer = [afterEitherAnswer](ComformScreenController::EventType answer) {
        if (answer == ComformScreenController::CONFIRM) controller().storeCellClick();
        if (afterEitherAnswer) afterEitherAnswer();
    };
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(question, onAnswer, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

}  // namespace

void CloudFileView::show(bool visible) {
    // A repeated call changes nothing, so a permission answer that finds the panel open does not
    // request the description again.
    if (visible == isOpen()) return;
    playPanelSound(visible);
    if (!visible) return close();

    initcsbFiles();
    const bool loading = controller().isLoading();
    part("Image_BiaoTi")->setPicture(loading ? "img_ty_PList/bg_biaoti_ydd.png" : "img_ty_PList/bg_biaoti_ycd.png");
    part("btnSave")->setVisible(!loading);
    part("btnLoad")->setVisible(loading);
    controller().getSaveFileList();
}

void CloudFileView::initcsbFiles() {
    openLayout("ty_BaoCun_YunCunDang.csb", {.zOrder = kZOrder, .mask = true});
    if (!cellTemplate_) cellTemplate_ = require<Widget>(widgets::loadLayout("ty_BaoCun_CloudFileItem.csb"), "Panel_1");
    onClick("btnExit", [] {
        controller().show(false);
        restoreMenuBar();
    });
    // The requests carry no slot number.
    if (modConst->CLOUD_SAVE_FILE_NUM != 1) return;
    // Reached with exactly one cloud slot; for another number neither transfer button gets a
    // handler here.
    onClick("btnSave", [this] { askToUpload(); });
    onClick("btnLoad", [] { confirmTransfer(LL("congyuncundangxiazai")); });
}

void CloudFileView::askToUpload() {
    // Pages are added in refreshHistoryList, after a description has arrived. Until then the list
    // has none and the question is the one for a first upload.
    const bool listed = part("list_history_fake")->numChildren() > 0;
    confirmTransfer(LL(listed ? "shifoufugaiyuncundang" : "shangchuandaoyuncundang"), restoreMenuBar);
}

bool CloudFileView::popView() {
    controller().show(false);
    return true;
}

void CloudFileView::reload() {
    // A reply can arrive after the player has closed the panel, when there is no list to fill.
    if (isOpen()) refreshHistoryList();
}

Widget* CloudFileView::makeCell(int slot) const {
    const CloudFileData* record = controller().model().find(slot);
    Widget* cell = cellTemplate_->clone();
    cell->setTag(slot);
    require<Widget>(cell, "text_Info")->setText(record ? record->description() : LL("weishiyongjilu"));
    Widget* level = require<Widget>(cell, "text_Level");
    Widget* time = require<Widget>(cell, "text_Time");
    level->setVisible(record != nullptr);
    time->setVisible(record != nullptr);
    if (record) {
        level->setText("LV." + std::to_string(record->level));
        time->setText(record->timeText);
    }
    return cell;
}

// Rebuilds the pages from nothing, so that repeated replies do not pile up cells. With 9 slots the
// loop makes a page of 8 and a page of 1.
void CloudFileView::refreshHistoryList() {
    auto* list = part<widgets::PageView>("list_history_fake");
    list->removeAllPages();
    const engine::Size size = cellTemplate_->getContentSize();
    const int slots = modConst->CLOUD_SAVE_FILE_NUM;
    for (int first = 0; first < slots; first += kCellsPerPage) {
        Widget* page = Widget::create();
        page->setSize(kColumns * size.width, kRows * size.height);
        // The cells fill the page column by column, as a block in its middle.
        const int count = std::min(slots - first, kCellsPerPage);
        // The column count is rounded up. For one cell of w by h on a page of 2w by 4h, that is (1
        // + 3) / 4 = 1 column, so left is 0.5w and top is 2.5h, and the cell is placed at (0.5w,
        // 1.5h). For 5 cells there are 2 columns, left is 0 and top is 4h.
        const float left = (page->getWidth() - size.width * static_cast<float>((count + kRows - 1) / kRows)) / 2;
        const float top = (page->getHeight() + size.height * static_cast<float>(std::min(count, kRows))) / 2;
        for (int i = 0; i < count; ++i) {
            Widget* cell = makeCell(first + i);
            cell->setPosition(left + size.width * static_cast<float>(i / kRows),
                              top - size.height * static_cast<float>(i % kRows + 1));
            page->addChild(cell);
        }
        list->addPage(page);
    }

    const CloudFileData* record = controller().model().find(0);
    // A record alone does not prove a save: setRecord marks the slot as used whatever the reply
    // says, so level 0 also keeps the button off.
    part("btnLoad")->setTouchEnabled(record && record->level != 0);
    if (controller().isLoading() && !record) {
        // This closes the panel from within its own refresh, so it comes after the last use of the
        // panel's parts.
        controller().show(false);
        GlobalPrompt::showGlobalPrompt(LL("weishangchuanjilu"));
    }
}
