/*
 * Keeps the place in a talk: which page is open, how much of it is typed and how many paints it
 * has stood complete. advance, called at each paint, returns the lines to draw and counts the
 * ticks that isDue then compares. turn finishes the page or moves to the next, and startPage
 * resets the typing for it.
 */
#include "graphics/controls/talk/TalkPager.h"

#include <algorithm>
#include <string_view>

#include "app/Chess.h"
#include "app/PlatformShims.h"
#include "core/Arithmetic.h"
#include "state/History.h"

namespace {

constexpr size_t kMaxTypedBytes = 999;
constexpr int kAutoPlayTicks = 50, kReadingTicks = 60;

/// The position after the next character or colour code.
int typeOne(std::string_view line, int position) {
    constexpr int kWideExtraBytes = 2, kColourCodeBytes = 4;
    // A byte with its high bit set opens a character of three bytes: from 0 the position goes to
    // 3. A colour code is one step of four bytes, so it isn't typed out letter by letter.
    if (position < std::ssize(line) && (line[position] & 0x80)) position += kWideExtraBytes;
    const bool colourCode = position < std::ssize(line) && line.substr(position).starts_with("[C");
    return position + (colourCode ? kColourCodeBytes : 1);
}

}  // namespace

void TalkPager::startPage() {
    complete = history->setting(Setting::MessageSpeed) == Speed::Fast;
    typedBytes = typedLine = shownTicks = 0;
}

bool TalkPager::turn(const std::vector<std::string>& lines) {
    if (!complete) {
        // A turn during typing only shows the rest of the page.
        complete = true;
        return false;
    }
    ++pageIndex;
    startPage();
    // A text that just fills the first page and ends with a break has one more, empty line, which
    // gets no page of its own.
    const bool onlyFinalBreak = lines.size() == kLinesPerPage + 1 && lines.back().empty();
    if (pageIndex * kLinesPerPage < std::ssize(lines) && !onlyFinalBreak) return false;
    pageIndex = 0;
    return true;
}

std::vector<std::string> TalkPager::advance(const std::vector<std::string>& lines, int tick) {
    const int first = std::min<int>(pageIndex * kLinesPerPage, std::ssize(lines));
    const int count = std::min<int>(kLinesPerPage, std::ssize(lines) - first);
    const auto top = lines.begin() + first;
    if (typedLine >= count) complete = true;
    if (complete) {
        ++shownTicks;
        return {top, top + count};
    }

    std::vector<std::string> shown(top, top + typedLine);
    const std::string_view line = std::string_view(top[typedLine]).substr(0, kMaxTypedBytes);
    if (remainderOrSelf(tick, history->setting(Setting::MessageSpeed)) == 0) typedBytes = typeOne(line, typedBytes);
    shown.emplace_back(line.substr(0, typedBytes));
    // An empty line passes at once, without waiting for a tick.
    if (typedBytes >= std::ssize(line)) {
        typedBytes = 0;
        complete = ++typedLine == count;
    }
    return shown;
}

bool TalkPager::isDue(bool autoPlay, bool mayFastForward) {
    const bool read = autoPlay ? shownTicks == kAutoPlayTicks
                               : !history->setting(Setting::ManualPaging) && shownTicks == kReadingTicks;
    const bool hurried =
        mayFastForward && Chess::getInstance()->rightPressed && history->setting(Setting::HoldToFastForward);
    if (read || hurried) shownTicks = 0;
    return read || hurried;
}

void TalkPager::blinkCursor(int tick) {
    constexpr int kPeriod = 20, kWaitShape = 4, kWaitShapeLow = 5;
    if (history->setting(Setting::ManualPaging))
        ChessSetCursor(tick % kPeriod < kPeriod / 2 ? kWaitShape : kWaitShapeLow);
}
