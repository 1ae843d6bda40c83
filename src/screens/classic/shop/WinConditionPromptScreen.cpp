/*
 * Paints a battle's condition text line by line in a picture dialog and lets a drag scroll it when
 * it is too long. The constructor splits the text and decides once whether it can scroll; presses
 * and drags then move m_scroll, which painting subtracts from each line's position. The close
 * button marks the goal area on the battle screen before the dialog goes away.
 */
#include "screens/classic/shop/WinConditionPromptScreen.h"

#include <algorithm>

#include "app/Chess.h"
#include "battle/BattleScreen.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/Drawing.h"
#include "state/History.h"

WinConditionPromptScreen::WinConditionPromptScreen(const std::string& text, int)
    : PictureDialog(ScreenId::WinConditionPrompt, "ui/WinConditionScreen/bg.png"),
      m_lineHeight(DBufferGraphics::getDefaultFontHeight() + 2) {
    // Each newline ends a line, so "a\nb" gives two lines and "a\n" gives "a" and an empty one.
    // Empty text gives no lines at all.
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        m_lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    m_scrollable = lineBottom(static_cast<int>(m_lines.size()) - 1) > textBottom();
    appendActiveControl(std::make_unique<DImageButton>(at(300, 14), 0, m_closeImage.get(), m_closePressImage.get()));
}

int WinConditionPromptScreen::lineBottom(int line) const {
    return m_lineHeight * (line + 1) + 50;
}

int WinConditionPromptScreen::textBottom() const {
    return rect.height - 35;
}

void WinConditionPromptScreen::onPaint(DBufferGraphics* g) {
    PictureDialog::onPaint(g);
    g->setColor_RGB(shop::kBlack).setFont(kFont14);
    for (int line = 0; line < std::ssize(m_lines); ++line) {
        const int bottom = lineBottom(line) - m_scroll;
        // There is no clipping, so a line is drawn whole or not at all. The first line,
        // unscrolled, has its bottom at m_lineHeight + 50 and disappears once it has moved up by
        // 7.
        if (bottom < textBottom() && bottom > m_lineHeight + 43)
            g->drawString(m_lines[line], rect.x + 70, rect.y + m_lineHeight * line - m_scroll + 57);
    }
    g->resetFont();
}

bool WinConditionPromptScreen::pointerPressed(int x, int y) {
    if (m_scrollable && QVControl::contains(rect, x, y)) m_pressY = y;
    return PictureDialog::pointerPressed(x, y);
}

bool WinConditionPromptScreen::pointerPressDragged(int x, int y) {
    // Moving from y 100 to 90 adds 10 to the scroll. The value may leave its range during the
    // drag; pointerReleased brings it back.
    if (m_scrollable && QVControl::contains(rect, x, y)) m_scroll += std::exchange(m_pressY, y) - y;
    return PictureDialog::pointerPressDragged(x, y);
}

bool WinConditionPromptScreen::pointerReleased(int x, int y) {
    int limit = 0;
    for (int line = 0; line < std::ssize(m_lines); ++line)
        if (lineBottom(line) >= textBottom()) limit += m_lineHeight;
    m_scroll = std::clamp(m_scroll, 0, limit);
    return PictureDialog::pointerReleased(x, y);
}

void WinConditionPromptScreen::onMessage(Message* message) {
    if (message->type != DImageButton::kReleased) return;
    showGoalArea();
    close();
    restoreMenuBar();
}

void WinConditionPromptScreen::showGoalArea() {
    auto* battle = static_cast<BattleScreen*>(chess->getScreenByID(ScreenId::Battle));
    const auto [marked, left, top, right, bottom] = history->highlight_area;
    if (!battle || !marked) return;
    // The area names its first and last cells, both included, hence the + 1: columns 2 to 4 are
    // three cells wide.
    battle->highlight(
        DRect(left * kCellSize, top * kCellSize, (right - left + 1) * kCellSize, (bottom - top + 1) * kCellSize),
        nullptr);
    history->CheckPos(left, top);
    history->CheckPos(right, bottom);
}
