#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "graphics/DPoint.h"
#include "graphics/DRect.h"

class DBufferGraphics;
class HistoryActor;
class QVImage;

/// What everything drawn over the battle map shares.
namespace mapview {

constexpr int kBlack = 0x000000, kWhite = 0xffffff, kOrange = 0xf79221;
constexpr int kSelectSound = 0, kCancelSound = 1, kRefusalSound = 2;

/// The screen, at the origin.
DRect screen();
/// The cell's top-left corner on the screen.
DPoint toScreen(DPoint cell);
DPoint cellAt(int screenX, int screenY);
DPoint clampToMap(DPoint cell);
void drawOnCell(DBufferGraphics* graphics, const QVImage* image, DPoint cell);
/// Beside a cell, towards the middle of the screen.
DPoint panelCorner(DPoint cell, int panelWidth);

bool fogOn();
/// Never a cell outside the map.
bool fogged(DPoint cell);
/// An enemy in the fog.
bool concealed(const HistoryActor& general);
/// An assist unit that fights the other enemies.
bool isMarkedEnemy(const HistoryActor& general);
/// Where the action aimed at the cell would be spent for nothing (`ActionGain::restoresNothing`), the key of the word
/// with which a tap there is refused: that its target's HP or MP is full, or that he has nothing to cure. Null where
/// nothing is aimed at the cell or the action would change something.
const char* spentForNothingAt(DPoint cell);

/// A missing picture measures 0.
int widthOf(const QVImage* image);
int heightOf(const QVImage* image);

/// From the sound dictionary or the numbered files, as the game's constants choose.
void playEither(int code, std::string_view name);

/// A loss of hit points as the battle writes it: `largeAmountText`.
std::string shortAmount(long long amount);
/// The least and the most HP that a blow previewed at `loss` may take: as much when it does not vary, else the real
/// outcome's jitter either way, and never less than 1.
std::pair<int64_t, int64_t> lossRange(int64_t loss, bool varies);
/// The range as "29~33", or one amount where both ends read alike.
std::string lossText(int64_t loss, bool varies);
/// The least and the most HP that a heal previewed at `heal` gives back: as `lossRange`, but never more than the
/// `missing` HP.
std::pair<int64_t, int64_t> healRange(int64_t heal, int64_t missing, bool varies);
std::string healText(int64_t heal, int64_t missing, bool varies);

}  // namespace mapview
