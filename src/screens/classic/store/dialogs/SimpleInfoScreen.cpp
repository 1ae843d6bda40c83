#include "screens/classic/store/dialogs/SimpleInfoScreen.h"

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"

namespace {

constexpr int kInfoWidth = 150, kInfoMargins = 100, kInfoFooter = 35;
constexpr int kInfoTextLeft = 13, kInfoTextTop = 10;
/// The lines' boxes: as wide as this, and reaching down together at least this far below the text's top, or a little
/// below the last line.
constexpr int kBoxWidth = 125, kBoxHeight = 70, kBoxBelowText = 4, kBoxAboveButton = 6;
constexpr int kInfoButton = 0;

const DPixelFont* textFont() {
    return GUI_GetPixelFont(kFont12);
}

}  // namespace

SimpleInfoScreen::SimpleInfoScreen(std::string text, bool wholeText, Screen* listener)
    : DialogScreen(ScreenId::SimpleInfo),
      m_text(std::move(text)),
      m_wholeText(wholeText),
      m_listener(listener),
      m_lineHeight(DBufferGraphics::getDefaultFontHeight()) {
    if (!m_wholeText) GenerateStrList(m_text);
    rect.width = kInfoWidth;
    // A line to each of its rows, and taller where the boxes wrap the lines into more rows, or the whole text's rows
    // stand further apart, so that a long refusal or list shows whole above the button.
    const int lines = getStrLineBreakNum(m_text);
    if (m_wholeText) {
        m_textHeight = m_lineHeight + DBufferGraphics::getStringFontHeight(m_text, kFont12);
    } else {
        layOutLines();
    }
    rect.height = std::max(lines * m_lineHeight + kInfoMargins,
                           kInfoTextTop + m_textHeight + kBoxBelowText + kBoxAboveButton + kInfoFooter);
    center();
    if (rect.y < 0) {
        rect.height += 2 * rect.y;
        rect.y = 1;
        m_scrollable = true;
    }
    InitButtonGroup();
}

void SimpleInfoScreen::tellWords(std::string words, Screen* listener) {
    Chess::getInstance()->open<SimpleInfoScreen>(std::move(words), false, listener);
}

int SimpleInfoScreen::getStrLineBreakNum(std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(std::ranges::count(text, '\n')) + 1;
}

void SimpleInfoScreen::GenerateStrList(std::string_view text) {
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        m_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

void SimpleInfoScreen::layOutLines() {
    const int cell = textFont()->width;
    m_lineTops.clear();
    m_textHeight = 0;
    for (const std::string& line : m_lines) {
        m_lineTops.push_back(m_textHeight);
        const int rows = std::max<int>(1, std::ssize(staticBoxLines(line, kBoxWidth, cell)));
        m_textHeight += m_lineHeight + (rows - 1) * cell;
    }
}

int SimpleInfoScreen::lineEnd(int line) const {
    return line + 1 < std::ssize(m_lineTops) ? m_lineTops[line + 1] : m_textHeight;
}

void SimpleInfoScreen::InitButtonGroup() {
    setActiveControl(addControl<Button>(DRect(rect.x + 35, textBottom(), 80, 30), LL("jiesu"), kInfoButton));
}

int SimpleInfoScreen::textBottom() const {
    return rect.y + rect.height - kInfoFooter;
}

void SimpleInfoScreen::onPaint(DBufferGraphics* graphics) {
    DialogScreen::onPaint(graphics);
    const int left = rect.x + kInfoTextLeft, top = rect.y + kInfoTextTop;
    if (m_wholeText) {
        graphics->setFont(textFont());
        return graphics->setColor_RGB(0).drawString(m_text, left, top + m_lineHeight - m_scroll);
    }
    // The boxes of the lines reach down to the same row, above the button. A text that scrolls shows what of it lies
    // between the dialog's top and the button, a line that its box wraps in part too.
    int boxBottom = top + std::max(kBoxHeight, m_textHeight + kBoxBelowText) - m_scroll;
    if (!m_scrollable) boxBottom = std::min(boxBottom, textBottom() - kBoxAboveButton);
    graphics->setFont(textFont());
    if (m_scrollable) graphics->setClip(rect.x, top - 1, rect.width, textBottom() - top + 1);
    for (int i = 0; i < std::ssize(m_lines); ++i) {
        const int lineTop = top + m_lineTops[i] - m_scroll;
        const int lineBottom = top + lineEnd(i) - m_scroll;
        if (lineTop >= textBottom() || lineBottom <= top) continue;
        drawStaticBox(graphics, m_lines[i].c_str(), left, lineTop, kBoxWidth, boxBottom - lineTop, true, 0, 0, 0);
    }
    graphics->resetClip();
}

bool SimpleInfoScreen::pointerPressed(int x, int y) {
    if (m_scrollable && QVControl::contains(rect, x, y)) m_pressY = y;
    return DialogScreen::pointerPressed(x, y);
}

bool SimpleInfoScreen::pointerPressDragged(int x, int y) {
    if (m_scrollable && QVControl::contains(rect, x, y)) m_scroll += std::exchange(m_pressY, y) - y;
    return Screen::pointerPressDragged(x, y);
}

bool SimpleInfoScreen::pointerReleased(int x, int y) {
    if (m_scrollable && !m_wholeText) {
        int limit = 0;
        for (int i = 0; i < std::ssize(m_lines); ++i)
            if (rect.y + lineEnd(i) + 50 >= textBottom()) limit += lineEnd(i) - m_lineTops[i];
        if (limit > 0) m_scroll = std::min(m_scroll, limit);
        m_scroll = std::max(m_scroll, 0);
    }
    return DialogScreen::pointerReleased(x, y);
}

void SimpleInfoScreen::onMessage(Message* message) {
    if (message->type != kInfoButton + Button::kReleased) return;
    Message closed(kClosed, nullptr);
    if (m_listener) m_listener->onMessage(&closed);
    removeScreen(this, true);
}
