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
constexpr int kInfoButton = 0;

}  // namespace

SimpleInfoScreen::SimpleInfoScreen(std::string text, bool wholeText, Screen* listener)
    : DialogScreen(ScreenId::SimpleInfo),
      m_text(std::move(text)),
      m_wholeText(wholeText),
      m_listener(listener),
      m_lineHeight(DBufferGraphics::getDefaultFontHeight()) {
    if (!m_wholeText) GenerateStrList(m_text);
    rect.width = kInfoWidth;
    rect.height = getStrLineBreakNum(m_text) * m_lineHeight + kInfoMargins;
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

void SimpleInfoScreen::InitButtonGroup() {
    setActiveControl(addControl<Button>(DRect(rect.x + 35, textBottom(), 80, 30), LL("jiesu"), kInfoButton));
}

int SimpleInfoScreen::textBottom() const {
    return rect.y + rect.height - kInfoFooter;
}

void SimpleInfoScreen::onPaint(DBufferGraphics* graphics) {
    DialogScreen::onPaint(graphics);
    const int left = rect.x + kInfoTextLeft, top = rect.y + kInfoTextTop;
    if (m_wholeText) return graphics->setColor_RGB(0).drawString(m_text, left, top + m_lineHeight - m_scroll);
    for (int i = 0; i < std::ssize(m_lines); ++i) {
        const int bottom = top + m_lineHeight * (i + 1) - m_scroll;
        if (bottom >= textBottom() || bottom <= top) continue;
        drawStaticBox(graphics, m_lines[i].c_str(), left, bottom - m_lineHeight, 125, 70 - m_lineHeight * i, true, 0, 0,
                      0);
    }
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
        for (int i = 1; i <= std::ssize(m_lines); ++i)
            if (rect.y + m_lineHeight * i + 50 >= textBottom()) limit += m_lineHeight;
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
