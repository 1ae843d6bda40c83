/*
 * Animates one fighter of the scripted duel. setState picks a pose and restarts its tick count;
 * while a general is set, each onPaint then draws that tick's frame, plays the sounds due, shifts
 * `x` and moves the count on. Painting is therefore the clock: an extra paint advances the pose,
 * and a skipped one delays it. Poses that step towards or away from the opponent need
 * setOppPKActor first, since `away` reads his position.
 */
#include "scenes/duel/PKActor.h"

#include <algorithm>

#include "app/Sounds.h"
#include "graphics/DBufferGraphics.h"
#include "scenes/duel/DuelSheets.h"

namespace {

using Sheets = DuelSheets;
constexpr int kStride = 16, kAfterImageGap = 20;

int runningFrame(int tick) {
    return Sheets::kWalk + tick % 6 / 3;
}

}  // namespace

/// Draws frames where the fighter stands at that moment.
struct PKActor::Painter {
    DBufferGraphics* graphics;
    // Held by reference, so a pose that changes `x` before drawing shows up in the new place.
    const PKActor& fighter;
    Sheets sheets;

    void frame(const QVImage* sheet, int side, int index, int x, int y, int effect) const {
        const int look = (fighter.facing == kRightHand ? kDrawNormal : kDrawMirror) | effect;
        graphics->drawRegion_Large(sheet, 0, index * side, side, side, fighter.fallen ? look | kDrawGreyscale : look, x,
                                   y);
    }
    void mov(int index, int dx = 0, int effect = 0) const {
        frame(sheets.mov, Sheets::kFrame, index, fighter.x + dx, fighter.y, effect);
    }
    void atk(int index, int dx = 0, int effect = 0) const {
        // Attack frames are 16 larger each way than the others, hence half of that to the left and
        // all of it up.
        frame(sheets.atk, Sheets::kAttackFrame, index, fighter.x + dx - 8, fighter.y - 16, effect);
    }
    void spc(int index) const { frame(sheets.spc, Sheets::kFrame, index, fighter.x, fighter.y, 0); }
    void sound(int code, int atTick = 1) const {
        if (fighter.tick == atTick) playSound(code);
    }
};

int PKActor::setState(int pose) {
    state = pose;
    tick = 0;
    switch (pose) {
        // Turning happens at once, so setting the pose twice turns him back.
        case kTurn: facing = facing == kLeftHand ? kRightHand : kLeftHand; return 0;
        case kRush: return 6;
        case kAdvance: return 8;
        case kRetreat:
        case kHeavyStrike: return 20;
        case kStrike:
        case kCharge:
        case kBlock: return 10;
        case kStrikeTwice: return 18;
        case kPant: return 40;
        case kPass: return 12;
        case kEnter: return 50;
        default: return 0;
    }
}

void PKActor::onPaint(DBufferGraphics* graphics, const DRect& arena) {
    if (!general) return;
    const Painter draw{graphics, *this, Sheets(*general)};
    // Gives frames 8, 8, 9, 9, 10, 10, and then 11 for as long as the pose lasts.
    const auto swing = [](int since) { return std::min(Sheets::kSwing + since / 2, Sheets::kSwingEnd); };
    const bool still =
        state == kStand || state == kTurn || state == kWeak || (state >= kRaiseWeapon && state <= kReady);
    if (still) draw.sound(DuelSound::Pose);

    switch (state) {
        case kStand:
        case kTurn: draw.mov(Sheets::kStand); break;
        case kRush: paintWalk(draw, 6, kStride); break;
        case kAdvance: paintWalk(draw, 8, 4); break;
        case kRetreat: paintWalk(draw, 8, -4); break;
        case kRaiseWeapon: draw.spc(Sheets::kRaise); break;
        case kGuard: draw.spc(Sheets::kGuard); break;
        case kFlinch: draw.spc(Sheets::kHurt); break;
        case kReady: draw.atk(Sheets::kSwing); break;
        case kStrike: draw.atk(swing(tick)); break;
        case kStrikeTwice: draw.atk(swing(tick < 8 ? tick : tick - 8)); break;
        case kWeak: draw.mov(Sheets::kWeak); break;
        case kPant: draw.mov(Sheets::kWeak + tick % 20 / 10); break;
        case kHeavyStrike:
            draw.sound(DuelSound::Gather);
            // Nine ticks of gathering, each with the next effect bit, and then the swing, which
            // reaches its last frame on tick 15.
            tick < 9 ? draw.atk(Sheets::kSwing, 0, kDrawTwoLevelGrey << tick) : draw.atk(swing(tick - 9));
            break;
        case kCharge: paintCharge(draw); break;
        case kBlock: paintRecoil(draw, Sheets::kGuard, DuelSound::Block); break;
        case kHeavyBlock: paintRecoil(draw, Sheets::kGuard, DuelSound::HeavyBlock); break;
        case kHeavyHit: paintRecoil(draw, Sheets::kHurt, DuelSound::HeavyHit); break;
        case kHit: paintRecoil(draw, Sheets::kHurt, DuelSound::Hit); break;
        case kPass: paintPass(draw, arena); break;
        // Starts at whiteness 9, falls to 1 on tick 17 and is plain from tick 18.
        case kEnter: draw.mov(Sheets::kStand, 0, tick < 18 ? drawWhiten(9 - tick / 2) : 0); break;
        case kPushedBack:
            draw.sound(DuelSound::Block);
            if (tick < 6) x += kStride * away();
            draw.spc(Sheets::kGuard);
            break;
        case kDodge:
        case kLeapOver: paintDodge(draw); break;
        default: break;
    }
    ++tick;
}

void PKActor::paintWalk(const Painter& draw, int ticks, int step) {
    if (tick == 0) playDuelWalkSound(*general);
    // A rush covers 6 * 16 = 96 and an advance 8 * 4 = 32; afterwards he holds the second step.
    if (tick < ticks) x += step * forward();
    draw.mov(tick < ticks / 2 ? Sheets::kWalk : Sheets::kWalk + 1);
}

void PKActor::paintCharge(const Painter& draw) {
    constexpr int kRunTicks = 5, kLungeTick = 9, kLunge = 112;
    if (tick < kRunTicks || tick == kLungeTick) {
        const bool lunges = tick == kLungeTick;
        // Five strides and a lunge bring him 5 * 16 + 112 = 192 towards the opponent, if he does
        // not pass him on the way.
        x -= (lunges ? kLunge : kStride) * away();
        for (int n = 1; n <= 3; ++n)
            draw.atk(lunges ? Sheets::kSwingEnd : Sheets::kSwing + tick / 3, -forward() * kAfterImageGap * n);
    }
    draw.atk(Sheets::kSwingEnd);
}

void PKActor::paintRecoil(const Painter& draw, int frame, int sound) {
    draw.sound(sound);
    // Knocked back 16 and returned four ticks later; a new pose set in between would leave him
    // displaced.
    if (tick == 4) x += kStride * away();
    if (tick == 8) x -= kStride * away();
    draw.spc(frame);
}

void PKActor::paintPass(const Painter& draw, const DRect& arena) {
    constexpr int kRunTicks = 10, kStep = 12, kLeftEnd = 26, kRightEnd = 506;
    draw.sound(DuelSound::Block, 6);
    // After a run of 10 * 12 = 120 he is placed, once, at the end he was heading for and waits
    // there.
    if (tick == kRunTicks) x = arena.x + (facing == kLeftHand ? kRightEnd : kLeftEnd);
    if (tick >= kRunTicks) return draw.mov(Sheets::kWalk + 1);
    x += kStep * forward();
    for (int n = 2; n >= 0; --n) draw.mov(runningFrame(tick), -forward() * kAfterImageGap * n);
}

void PKActor::paintDodge(const Painter& draw) {
    constexpr int kRunTicks = 6, kLeap = 96;
    if (tick < kRunTicks) x += kStride * away();
    if (tick == kRunTicks && state == kLeapOver) {
        // Read before `x` changes, as it decides both the landing place and the facing. From 108
        // with the opponent at 300 he lands at 396, turned back towards him.
        const bool fromLeft = x < opponent->x;
        x = std::max(opponent->x + (fromLeft ? kLeap : -kLeap), 0);
        facing = fromLeft ? kRightHand : kLeftHand;
    }
    draw.mov(tick < kRunTicks ? runningFrame(tick) : Sheets::kWalk + 1);
}
