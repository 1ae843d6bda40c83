#pragma once

#include <string>

class DBufferGraphics;
class HistoryGood;

/// What the shop's hand-drawn dialogs draw alike.
namespace shop {

inline constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000, kBrown = 0x563D2E;

/// White text, wrapped; the colour is white afterwards too.
void drawWhiteBox(DBufferGraphics* g, const std::string& text, int x, int y, int width, int height, bool framed);
/// The value starts at `valueX`, or further right when the label needs the room.
void drawLabelled(DBufferGraphics* g, const std::string& label, int x, const std::string& value, int valueX, int y);
/// As much of the text as fits, in the current font.
std::string fitted(const DBufferGraphics* g, std::string text, int width);
/// The text of `key` in the editions that spell such labels out, else the abbreviation.
std::string spelt(const char* key, const char* abbreviation);
int levelCapOf(const HistoryGood& piece);

}  // namespace shop
