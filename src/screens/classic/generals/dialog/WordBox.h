#pragma once

#include <string>

#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"

/// A static box of white text whose lines break at blanks, where the text has any.
inline void drawWordBox(DBufferGraphics* g, std::string text, int x, int y, int width, int height, bool framed) {
    const size_t columns = 2 * (width / g->getCurrFontWidth());
    // The box cuts a line after so many bytes of Latin text, so a line that ends early is padded.
    for (size_t start = 0; columns > 0 && start + columns < text.size(); start += columns) {
        const size_t end = start + columns, blank = text.rfind(' ', end);
        if (blank == text.npos || blank <= start) break;
        text.replace(blank, 1, end - blank, ' ');
    }
    drawStaticBox(g, text.c_str(), x, y, width, height, framed, 255, 255, 255);
}
