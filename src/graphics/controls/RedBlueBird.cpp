/*
 * Draws a bar that follows the gauge in the history, with a bird at each end. Painting also drives
 * the movement, so its speed depends on how often the control is painted.
 */
#include "graphics/controls/RedBlueBird.h"

#include <algorithm>

#include "graphics/Boxes.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"
#include "state/History.h"

namespace {

constexpr int kFull = 100, kLow = 20, kHigh = 80;
constexpr int kFramesPerStep = 3;

}  // namespace

RedBlueBird::RedBlueBird()
    : boxImage(loadLayoutPicture("ui/MenuBar/rs_box")),
      origin(ChessViewTool::getInstance()->getScreenWidth() - widthOf(boxImage.get()), 5) {}

void RedBlueBird::onPaint(DBufferGraphics* graphics) {
    ++frameCount;
    graphics->drawImage(boxImage.get(), origin.x + 20, origin.y);

    const int target = history->gauge;
    // Jumps to the target instead of walking there.
    if (history->bg_id == -1 || shownValue == -1) shownValue = target;
    const bool redGains = shownValue<target, blueGains = shownValue> target;
    // The flags differ by 1, -1 or 0, and the step comes on each third paint: from 40 to 50 takes
    // 30 paints.
    if (frameCount % kFramesPerStep == 0) shownValue += redGains - blueGains;

    // The bird of the side that gains blinks.
    const bool lit = frameCount % (2 * kFramesPerStep) < kFramesPerStep;
    // The gaining bird is hidden for three paints of every six; with no gain both stay.
    if (lit || !redGains) graphics->drawImage(redImage.get(), origin.x + 74, origin.y + 10);
    if (lit || !blueGains) graphics->drawImage(blueImage.get(), origin.x + (redGains ? 298 : 274), origin.y + 10);
    paintBar(graphics);
}

void RedBlueBird::paintBar(DBufferGraphics* graphics) const {
    const int red = std::clamp(shownValue, 0, kFull);
    // At 15 the pictures are 2 and 5, at 50 they are 1 and 4, at 90 they are 1 and 2.
    const QVImage* fill = history->mark_images[red < kLow ? 2 : 1];
    const QVImage* rest = history->mark_images[red < kLow ? 5 : red < kHigh ? 4 : 2];
    drawColorBar(graphics, fill, rest, red, kFull, kFull - red, origin.x + 98, origin.y + 14, 170, 8, false, nullptr,
                 -1, -1, -1);
}
