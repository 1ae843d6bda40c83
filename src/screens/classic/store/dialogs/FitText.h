#pragma once

#include <string>

#include "graphics/DBufferGraphics.h"

namespace store {

/// The first line of the text, cut short with ".." where the default font would make it wider than `width`.
inline std::string fitText(std::string text, int width) {
    const auto fits = [width](const std::string& line) {
        return DBufferGraphics::getStringFontWidth(line, kFont12) <= width;
    };
    text = text.substr(0, text.find('\n'));
    if (fits(text)) return text;
    while (!text.empty() && !fits(text + "..")) {
        while (text.size() > 1 && (text.back() & 0xC0) == 0x80) text.pop_back();
        text.pop_back();
    }
    return text + "..";
}

}  // namespace store
