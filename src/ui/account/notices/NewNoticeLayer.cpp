/*
 * Draws a notice as a dimmed layer with a board picture, a table of text lines and a close button.
 * The constructor splits title and body into lines before it builds the table, because the table
 * asks this object for its rows. Whether the tick exists is the whole state of the "don't show
 * again" choice, which pressCloseBtn writes to a file as the layer goes.
 */
#include "ui/account/notices/NewNoticeLayer.h"

#include <utility>

#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/notices/NoticeLines.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr engine::Size kTableSize{513, 240};
constexpr float kRowHeight = 24, kIndent = 8;
constexpr float kLineFontSize = 11, kTitleFontSize = 18;
constexpr engine::Color4B kTitleInk{255, 128, 0, 255}, kLineInk{43, 22, 14, 255};
/// The table's and the tick's places count from the left of a screen this wide.
constexpr float kBoardWidth = 640;

float boardLeft() {
    // Centres a 640-wide strip: a full width of 800 gives 80, so the table at offset 100 starts at
    // 180. On a screen narrower than 640 the result is negative.
    return (ChessViewTool::getInstance()->getFullSize().width - kBoardWidth) / 2;
}

}  // namespace

NewNoticeLayer::NewNoticeLayer() : LayerColor({0, 0, 0, 127}) {
    // appendNoticeLines leaves out text after the last line end, so without the added one a title
    // of a single line would be lost. Even an empty title then fills row 0, which is drawn in the
    // title style.
    appendNoticeLines(lines, qvData->noticeTitle + '\n');
    appendNoticeLines(lines, qvData->noticeMainBody);
    initInterfaceElements();
}

void NewNoticeLayer::initInterfaceElements() {
    const DSizeF full = ChessViewTool::getInstance()->getFullSize();
    engine::Sprite* board = createSharedSprite("ui/NoticeScreen/bg.png");
    board->setPosition(full.width / 2, full.height / 2);
    addChild(board);

    auto* table = widgets::TableView::create(this, kTableSize);
    table->setAnchorPoint({0, 0});
    const engine::Vec2 place = full.height <= 400 ? engine::Vec2{100, 85} : engine::Vec2{70, 125};
    table->setPosition(boardLeft() + place.x, place.y);
    addChild(table);
    table->reloadData();

    auto* close = widgets::Button::create("ui/NoticeScreen/close.png");
    // Starts from the board's edge and goes back by one button size. With a full width of 640, a
    // board of 500 and a button of 40, the edge is at 570 and the button is placed at 530.
    close->setPosition((full.width + board->getContentSize().width) / 2 - close->getWidth(),
                       (full.height + board->getContentSize().height) / 2 - close->getHeight());
    bindSilentClick(close, [this] { pressCloseBtn(); });
    addChild(close, 0, "notice_close");
}

engine::Size NewNoticeLayer::tableCellSizeForIndex(widgets::TableView*, int) {
    return {kTableSize.width, kRowHeight};
}

widgets::TableViewCell* NewNoticeLayer::tableCellAtIndex(widgets::TableView* table, int index) {
    widgets::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = widgets::TableViewCell::create();
    // A reused cell still carries the label of its former row, which would show through the new
    // one.
    cell->removeAllChildren();
    // The table has one row more than there are lines, and that last one stays blank: twelve lines
    // give rows 0 to 12, and row 12 returns here.
    if (index >= static_cast<int>(lines.size())) return cell;

    const bool isTitle = index == 0;
    auto* label = widgets::Text::create(lines[index], {}, isTitle ? kTitleFontSize : kLineFontSize);
    label->setTextColor(isTitle ? kTitleInk : kLineInk);
    label->setAnchorPoint({isTitle ? 0.5f : 0, 0.5f});
    label->setPosition(isTitle ? kTableSize.width / 2 : kIndent, kRowHeight / 2);
    cell->addChild(label);
    return cell;
}

void NewNoticeLayer::pressChooseBtn() {
    // The pointer is both the picture and the state, so it must become null when the picture is
    // removed; pressCloseBtn reads it.
    if (tick) return removeChild(std::exchange(tick, nullptr));
    tick = createSharedSprite("ui/NoticeScreen/choose.png");
    tick->setPosition(boardLeft() + 550, 68);
    addChild(tick);
}

void NewNoticeLayer::pressCloseBtn() {
    // The first byte is the character 1 or 0 and the remaining four are zero. All five are
    // written, because the length is the size of the array.
    const char record[5] = {tick ? '1' : '0'};
    if (!ChessWriteFile("isNotShow", {record, sizeof record})) engine::log::warn("cannot write isNotShow");
    // Removal may drop the last reference while this method is still running from the button's
    // click, so the layer is kept alive first.
    keepUntilFrameEnd();
    removeFromParent();
}
