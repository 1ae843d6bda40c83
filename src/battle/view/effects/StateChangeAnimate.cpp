/*
 * Plays a looping strip or a moving mark beside a general, with a sound at tick 0, and reports
 * through a message when 20 ticks have passed. The kind selects a row of one table, which settles
 * the picture, the sound and the way it is drawn. The inherited `tickCount` times it all.
 */
#include "battle/view/effects/StateChangeAnimate.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Sounds.h"
#include "battle/view/MapView.h"
#include "graphics/DBufferGraphics.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kTicks = 20;
constexpr int kGoodSound = 133, kBadSound = 129;

struct Show {
    int picture;  ///< under "img/Meff/" for a strip, else under "Mark/"
    int frames;   ///< 0 for a mark
    int sound;
};

// Indexed by `Kind`, so the rows must stay in the order of that enum: the 13 strips first, then
// the marks.
constexpr Show kShows[] = {
    {35, 10, kGoodSound}, {36, 6, kGoodSound},  {37, 6, kGoodSound}, {38, 12, kGoodSound}, {39, 9, kGoodSound},
    {40, 12, kBadSound},  {41, 12, kBadSound},  {42, 12, kBadSound}, {43, 12, kBadSound},  {44, 12, kBadSound},
    {45, 11, 132},        {46, 11, kGoodSound}, {47, 11, kBadSound}, {54, 0, kBadSound},   {55, 0, kBadSound},
    {56, 0, kBadSound},   {57, 0, kBadSound},   {58, 0, 131},        {59, 0, kBadSound},   {60, 0, kBadSound},
    {69, 0, kBadSound},   {81, 0, kBadSound},
};

/// Once round the general's head.
constexpr DPoint kHop[kTicks] = {{0, 0},   {4, -4},  {8, -6},  {12, -7}, {16, -8}, {20, -9}, {24, -8},
                                 {28, -7}, {32, -6}, {36, -4}, {40, 0},  {36, 4},  {32, 6},  {28, 7},
                                 {24, 8},  {20, 9},  {16, 8},  {12, 7},  {8, 6},   {4, 4}};

const Show* showOf(int kind) {
    return kind >= 0 && kind < std::ssize(kShows) ? &kShows[kind] : nullptr;
}

/// Fades in as it rises, and out as it comes down.
void drawRising(DBufferGraphics* graphics, const QVImage* image, DPoint at, int tick) {
    // Tick 0 draws at 5 tenths of background and 30 pixels up, tick 4 at 1 tenth and 42 up. Ticks
    // 5 to 13 are plain, and tick 19 is back at 6 tenths and 17 up.
    const int tenths = tick <= 4 ? 5 - tick : std::clamp(tick - 13, 0, 9);
    graphics->drawImage(image, at.x - 10, at.y + (tick <= 4 ? -3 * tick - 30 : 2 * tick - 55),
                        kDrawNormal | (tenths > 0 ? drawCrossFade(tenths) : 0));
}

}  // namespace

// The anchor is taken in screen pixels once, so a later scroll of the map does not move the
// animation.
StateChangeAnimate::StateChangeAnimate(HistoryActor* general, int animationKind, int messageId)
    : QVControl({}, messageId),
      anchor(general->xx() - history->view_x, general->yy() - history->view_y),
      kind(animationKind) {
    if (const Show* show = showOf(kind)) {
        image = show->frames ? CreateImageFile(fmt::format("img/Meff/{}.png", show->picture))
                             : CreateGlobalImage(fmt::format("Mark/{}", show->picture));
    }
}

void StateChangeAnimate::onPaint(DBufferGraphics* graphics) {
    constexpr int kStripMargin = 8;
    if (const Show* show = showOf(kind)) {
        if (tickCount == 0) playSound(show->sound);
        if (show->frames) {
            // Advances before drawing, so a strip starts at its second picture and shows the first
            // one last.
            frame = (frame + 1) % show->frames;
            const int height = mapview::heightOf(image.get()) / show->frames;
            graphics->drawRegion(image.get(), 0, frame * height, mapview::widthOf(image.get()), height, kDrawNormal,
                                 anchor.x - kStripMargin, anchor.y - kStripMargin);
        } else if (kind == kRisingMark) {
            drawRising(graphics, image.get(), anchor, tickCount);
        } else {
            // Paints may still come after the last tick, before the receiver acts on the message,
            // so the index is checked.
            const DPoint hop = tickCount < kTicks ? kHop[tickCount] : DPoint();
            graphics->drawImage(image.get(), anchor.x + hop.x, anchor.y + hop.y);
            ++tickCount;
        }
    }
    // A right press cuts the animation short. A kind outside the table draws and sounds nothing
    // but can still send from here.
    if (tickCount >= kTicks || Chess::getInstance()->rightPressed) sendMessage(id);
}
