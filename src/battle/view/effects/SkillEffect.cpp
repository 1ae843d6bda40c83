/*
 * Spreads a row of the skill animation table into 40 steps when the effect is made, then plays
 * them back, one draw per paint. `paint` derives the step from its paint count, holding a step for
 * `speed` paints, and stops at the first step whose frame is -1. The sound flag is shared between
 * effects, so the first to draw keeps the others silent until it is cleared.
 */
#include "battle/view/effects/SkillEffect.h"

#include "app/Sounds.h"
#include "battle/view/MapView.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "state/History.h"

namespace {

/// The `framedy` of an animation that drops onto its cell and then fades.
constexpr int kDropAndFade = 1000;
constexpr int kDropSteps = 10, kDropPerStep = 10;

int modeOf(int trans) {
    constexpr int kLighten = 10;
    if (trans <= 0) return kDrawNormal;
    return kDrawNormal | (trans < kLighten ? drawCrossFade(trans) : kDrawKeepLighter);
}

}  // namespace

SkillEffect::SkillEffect(int row, int atX, int atY, int onScreen) : act(row), x(atX), y(atY), screenMode(onScreen) {
    initSkillFrame();
}

void SkillEffect::initSkillFrame() {
    const SkillActAttr& row = qvData->dicSkillAct[act];
    const bool listed = row.imgindex[0] != 0;
    for (int i = 0; i < std::ssize(frames); ++i) {
        SkillFrame& step = frames[i];
        // Listed pictures count from 1: a 3 means strip row 2, and a 0 becomes the -1 that ends
        // the animation.
        step.frame = listed ? row.imgindex[i] - 1 : i < row.maxindex ? i : -1;
        step.dx = row.framedx;
        if (row.framedy != kDropAndFade) {
            step.dy = row.framedy;
            step.trans = row.trans;
        } else if (i < kDropSteps) {
            // Step 0 hangs 100 pixels above the cell, step 9 still 10 above.
            step.dy = (i - kDropSteps) * kDropPerStep;
        } else if (i < 2 * kDropSteps) {
            step.trans = i - kDropSteps;
        }
    }
    // This end mark keeps `paint` inside the array, since the count stops rising there.
    frames.back().frame = -1;
}

void SkillEffect::paint(DBufferGraphics* graphics) {
    const SkillActAttr& row = qvData->dicSkillAct[act];
    const SkillFrame& step = frames[paintCount / std::max(row.speed, 1)];
    finished = step.frame < 0;
    if (finished) return;

    const QVImage* strip = history->skill_act_images[row.imageid];
    const int width = mapview::widthOf(strip), height = divideOrZero(mapview::heightOf(strip), row.maxindex);
    const DPoint at = screenMode ? DPoint(x, y) : mapview::toScreen({x, y});
    graphics->drawRegion(strip, 0, step.frame * height, width, height, modeOf(step.trans),
                         at.x + (kCellSize - width) / 2 + step.dx, at.y + (kCellSize - height) / 2 + step.dy);
    if (!std::exchange(sound_playing, true)) playSound(row.soundid);
    ++paintCount;
}
