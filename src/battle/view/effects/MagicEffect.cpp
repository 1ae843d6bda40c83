/*
 * Draws a magic's pictures over a map cell, one further picture at each paint, with its sound at
 * the first.
 */
#include "battle/view/effects/MagicEffect.h"

#include <fmt/format.h>

#include "app/Sounds.h"
#include "battle/view/MapView.h"
#include "graphics/DBufferGraphics.h"
#include "state/History.h"

namespace {

struct Magic {
    int pictures, sound;
};
// Indexed by `id - kFirstId`, so the rows must follow the order of the ids.
constexpr Magic kMagics[] = {{25, 126}, {25, 126}, {25, 126}, {25, 126}, {23, 130},
                             {30, 112}, {21, 113}, {29, 114}, {32, 115}};

/// This one slides and fades in from the lower right.
constexpr int kSlidingMagic = 105;

// Both formulas give (80, 60) at frame 10, so the path has no jump. Frame 19 is at (8, 6), and
// from 20 on the picture rests.
DPoint slideAt(int frame) {
    if (frame < 10) return {200 - 12 * frame, 100 - 4 * frame};
    return frame < 20 ? DPoint(160 - 8 * frame, 120 - 6 * frame) : DPoint();
}

// The level falls from 9 at frame 1 to 1 at frame 17.
int fadeAt(int frame) {
    return frame <= 17 ? drawCrossFade(9 - frame / 2) : 0;
}

}  // namespace

MagicEffect::MagicEffect(int magicId, int cellX, int cellY) : id(magicId) {
    if (id < kFirstId || id > kLastId) return;
    for (int i = 0; i < kMagics[id - kFirstId].pictures; ++i)
        images.push_back(CreateImage(fmt::format("img/Mcall/Mcall{}-{}", id - kFirstId, i + 1)));
    // The first picture's size centres the whole series. The position is in map pixels, and
    // `paint` subtracts the scroll, so the effect stays on its cell.
    x = cellX * kCellSize + (kCellSize - mapview::widthOf(images[0].get())) / 2;
    y = cellY * kCellSize + (kCellSize - mapview::heightOf(images[0].get())) / 2;
}

void MagicEffect::PlaySound() const {
    playSound(kMagics[id - kFirstId].sound);
}

void MagicEffect::paint(DBufferGraphics* graphics) {
    if (isFinished()) return;
    if (frame++ == 0) PlaySound();
    // Asked again because `frame` has just moved on and is about to index `images`.
    if (isFinished()) return;

    const bool sliding = id == kSlidingMagic;
    const DPoint slide = sliding ? slideAt(frame) : DPoint();
    graphics->drawImage(images[frame].get(), x + slide.x - history->view_x, y + slide.y - history->view_y,
                        kDrawNormal | (sliding ? fadeAt(frame) : 0));
}
