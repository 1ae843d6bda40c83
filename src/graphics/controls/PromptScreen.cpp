/*
 * Builds a message box around its text and lets the text scroll if the box had to be cut to fit.
 * The constructor splits the text, derives the height from the line count and places the button
 * last, from the final rectangle. A drag moves the offset freely, the release brings it back into
 * range, and painting skips the lines outside the text area.
 */
#include "graphics/controls/PromptScreen.h"

#include <algorithm>
#include <utility>

#include "app/Localization.h"
#include "core/QvUtils.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"

namespace {

constexpr int kOk = 0;
constexpr int kWidth = 200, kHeightWithoutText = 100;
constexpr int kTextLeft = 60, kTextTop = 50, kButtonRow = 35;

}  // namespace

PromptScreen::PromptScreen(std::string_view text, Screen* parentScreen, int code)
    : DialogScreen(ScreenId::Prompt),
      parent(parentScreen),
      resultCode(code),
      lineHeight(DBufferGraphics::getDefaultFontHeight()) {
    GenerateStrList(text);
    rect.width = kWidth;
    // Three lines of 20 give 160: the text ends at 110 and the button starts at 125.
    rect.height = static_cast<int>(lines.size()) * lineHeight + kHeightWithoutText;
    center();
    if (rect.y < 0) {
        // A box of 600 centred on a screen of 480 has y = -60, so 120 comes off and 480 remains.
        rect.height += 2 * rect.y;
        rect.y = 1;
        scrollable = true;
    }
    InitButtonGroup();
    SetTitle(LL("zhonghuawenhuazhilv"));
}

void PromptScreen::GenerateStrList(std::string_view text) {
    lines = qv_utils::split(text, '\n');
}

void PromptScreen::InitButtonGroup() {
    setActiveControl(addControl<Button>(DRect(rect.x + kTextLeft, textBottom(), 80, 30), LL("queding"), kOk));
}

int PromptScreen::lineBottom(int line) const {
    return rect.y + kTextTop + (line + 1) * lineHeight;
}

int PromptScreen::textBottom() const {
    return rect.y + rect.height - kButtonRow;
}

void PromptScreen::onPaint(DBufferGraphics* graphics) {
    DialogScreen::onPaint(graphics);
    for (int line = 0; line < std::ssize(lines); ++line) {
        const int bottom = lineBottom(line) - scrollOffset;
        if (bottom <= rect.y + kTextTop || bottom >= textBottom()) continue;
        graphics->drawString(lines[line], rect.x + kTextLeft, bottom - lineHeight);
    }
    graphics->drawImage(icon.get(), rect.x + 10, rect.y + 40);
}

bool PromptScreen::pointerPressed(int x, int y) {
    if (scrollable && QVControl::contains(rect, x, y)) lastPointerY = y;
    return DialogScreen::pointerPressed(x, y);
}

bool PromptScreen::pointerPressDragged(int x, int y) {
    // Moving up from 300 to 280 adds 20 and makes 280 the next starting point.
    if (scrollable && QVControl::contains(rect, x, y)) scrollOffset += std::exchange(lastPointerY, y) - y;
    return DialogScreen::pointerPressDragged(x, y);
}

bool PromptScreen::pointerReleased(int x, int y) {
    if (scrollable) {
        // Adds up the lines that do not fit unscrolled: three of 20 allow an offset of up to 60.
        int overflow = 0;
        for (int line = 0; line < std::ssize(lines); ++line) {
            if (lineBottom(line) >= textBottom()) overflow += lineHeight;
        }
        if (overflow != 0) scrollOffset = std::min(scrollOffset, overflow);
        scrollOffset = std::max(scrollOffset, 0);
    }
    return DialogScreen::pointerReleased(x, y);
}

void PromptScreen::onMessage(Message* message) {
    if (message->type != kOk + Button::kReleased) return;
    // The message lives only for this call, so the parent must not keep it.
    if (parent) parent->onMessage(CreateMessage(resultCode, nullptr).get());
    removeScreen(this, true);
}
