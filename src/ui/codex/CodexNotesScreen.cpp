/*
 * Shows a title and a scrolling column of text lines over a picture, with a button that closes the
 * dialog. The pointer methods turn a drag into `scroll`, a distance in pixels, and onPaint()
 * places each line by it. lastScroll() gives the upper limit that both dragging and releasing keep
 * to.
 */
#include "ui/codex/CodexNotesScreen.h"

#include <algorithm>
#include <utility>

#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/Drawing.h"

namespace {

constexpr int kTextLeft = 28, kTextTop = 58, kTextBottomMargin = 22, kTitleY = 20, kCloseX = 318, kCloseY = 12;

}  // namespace

CodexNotesScreen::CodexNotesScreen(ScreenId id, const std::string& heading, std::vector<Line> shown)
    : PictureDialog(id, "ui/codex/notes_bg.png"),
      title(heading),
      lines(std::move(shown)),
      lineHeight(DBufferGraphics::getDefaultFontHeight() + 4) {
    // The button can take its images here because their member initializers run before the
    // constructor's body.
    appendActiveControl(
        std::make_unique<DImageButton>(at(kCloseX, kCloseY), 0, closeImage.get(), closePressImage.get()));
}

int CodexNotesScreen::lastScroll() const {
    const int room = rect.height - kTextTop - kTextBottomMargin;
    return std::max(0, lineHeight * static_cast<int>(lines.size()) - room);
}

void CodexNotesScreen::onPaint(DBufferGraphics* g) {
    PictureDialog::onPaint(g);
    g->setColor_RGB(shop::kBlack).setFont(kFont14);
    g->drawString(title, rect.x + kTextLeft, rect.y + kTitleY);
    const int top = rect.y + kTextTop, bottom = rect.y + rect.height - kTextBottomMargin;
    for (int line = 0; line < std::ssize(lines); ++line) {
        const int y = top + lineHeight * line - scroll;
        // Only whole lines are drawn, since nothing here clips the text to the area. At a scroll
        // of 10 the first line would start above the top, so it is skipped until the user scrolls
        // back.
        if (y < top || y + lineHeight > bottom) continue;
        g->drawString(lines[line].heading ? lines[line].text : "  " + lines[line].text, rect.x + kTextLeft, y);
    }
    g->resetFont();
}

bool CodexNotesScreen::pointerPressed(int x, int y) {
    if (QVControl::contains(rect, x, y)) pressY = y;
    return PictureDialog::pointerPressed(x, y);
}

bool CodexNotesScreen::pointerPressDragged(int x, int y) {
    // The exchange stores the new y and yields the previous one, so each event adds only its own
    // movement. Dragging from 200 up to 170 adds 30 and brings later lines into view.
    if (QVControl::contains(rect, x, y)) scroll = std::clamp(scroll + std::exchange(pressY, y) - y, 0, lastScroll());
    return PictureDialog::pointerPressDragged(x, y);
}

bool CodexNotesScreen::pointerReleased(int x, int y) {
    scroll = std::clamp(scroll, 0, lastScroll());
    return PictureDialog::pointerReleased(x, y);
}

void CodexNotesScreen::onMessage(Message* message) {
    // The sender isn't checked, so the release of another DImageButton added to this dialog would
    // close it as well.
    if (message->type != DImageButton::kReleased) return;
    close();
    restoreMenuBar();
}
