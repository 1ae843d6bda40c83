/*
 * Measures text in the current font so that labels, values and whole lines keep within their room
 * when translations differ in length. The font must therefore be set before these calls and stay
 * the same until the text is drawn.
 */
#include "screens/classic/shop/Drawing.h"

#include <algorithm>

#include "app/Localization.h"
#include "data/ModConst.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "state/HistoryGood.h"

namespace shop {

void drawWhiteBox(DBufferGraphics* g, const std::string& text, int x, int y, int width, int height, bool framed) {
    drawStaticBox(g, text.c_str(), x, y, width, height, framed, 255, 255, 255);
    g->setColor_RGB(kWhite);
}

int drawLabelled(DBufferGraphics* g, const std::string& label, int x, const std::string& value, int valueX, int y,
                 int right) {
    constexpr int kGap = 3;
    const int beside = std::max(valueX, x + g->getStringWidth(label) + kGap);
    if (beside + g->getStringWidth(value) <= right) {
        g->drawString(label, x, y);
        g->drawString(value, beside, y);
        return beside;
    }
    g->drawString(fitted(g, value, right - x), x, y);
    return x;
}

std::vector<int> placeInLine(const DBufferGraphics* g, const std::vector<std::pair<std::string, int>>& texts, int left,
                             int right) {
    constexpr int kGap = 5;
    std::vector<int> places;
    // The lowest integer lets the first text keep its own place; adding the gap to it does not
    // overflow.
    int end = std::numeric_limits<int>::min();
    for (const auto& [text, x] : texts) {
        places.push_back(std::max(x, end + kGap));
        end = places.back() + g->getStringWidth(text);
    }
    // With bounds 10 and 100, texts at 20 (40 wide) and 50 (50 wide) start at 20 and 65 and end at
    // 115. That is 15 too far, but only 10 are free on the left, so they move to 10 and 55.
    const int shift = places.empty() ? 0 : std::min(std::max(end - right, 0), places.front() - left);
    for (int& place : places) place -= std::max(shift, 0);
    return places;
}

std::string fitted(const DBufferGraphics* g, std::string text, int width) {
    // In UTF-8 the later bytes of a character have the top bits 10. They are dropped together with
    // their first byte, so no character is cut in half.
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (!text.empty() && g->getStringWidth(text) > width) {
        while (text.size() > 1 && continuesCharacter(text.back())) text.pop_back();
        text.pop_back();
    }
    return text;
}

std::string spelt(const char* key, const char* abbreviation) {
    return modConst->USECHINESE ? LL(key) : abbreviation;
}

int levelCapOf(const HistoryGood& piece) {
    return piece.isSpecial() ? modConst->MAX_SPECIAL_GOOD_LEVEL : modConst->MAX_GOOD_LEVEL;
}

}  // namespace shop
