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

void drawLabelled(DBufferGraphics* g, const std::string& label, int x, const std::string& value, int valueX, int y) {
    constexpr int kGap = 3;
    g->drawString(label, x, y);
    g->drawString(value, std::max(valueX, x + g->getStringWidth(label) + kGap), y);
}

std::string fitted(const DBufferGraphics* g, std::string text, int width) {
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
