#pragma once

#include <limits>
#include <string>
#include <utility>
#include <vector>

class DBufferGraphics;
class HistoryGood;

/// What the shop's hand-drawn dialogs draw alike.
namespace shop {

inline constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000, kBrown = 0x563D2E;

/// White text, wrapped; the colour is white afterwards too.
void drawWhiteBox(DBufferGraphics* g, const std::string& text, int x, int y, int width, int height, bool framed);
/// The value starts at `valueX`, or further right when the label needs the room. A value that would then run past
/// `right` takes the label's place instead, and is cut only if it is wider than all the room from `x`. Gives where the
/// value starts.
int drawLabelled(DBufferGraphics* g, const std::string& label, int x, const std::string& value, int valueX, int y,
                 int right = std::numeric_limits<int>::max());
/// Where texts that share a line start, in the current font: each at its own place, or after the one before it when
/// that needs the room; then the whole line moves left as far as it must to end by `right`, but not past `left`.
std::vector<int> placeInLine(const DBufferGraphics* g, const std::vector<std::pair<std::string, int>>& texts, int left,
                             int right);
/// As much of the text as fits, in the current font.
std::string fitted(const DBufferGraphics* g, std::string text, int width);
/// The text of `key` in the editions that spell such labels out, else the abbreviation.
std::string spelt(const char* key, const char* abbreviation);
int levelCapOf(const HistoryGood& piece);

}  // namespace shop
