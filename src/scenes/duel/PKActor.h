#pragma once

#include "graphics/DRect.h"

class DBufferGraphics;
class HistoryActor;
class QVImage;

/// A fighter of the scripted duel, drawn at double size. He moves as he is painted.
class PKActor {
public:
    /// Scripts name these by number.
    enum Pose : int {
        kStand = 0,
        kTurn = 1,
        kRush = 2,
        kAdvance = 3,
        kRetreat = 4,
        kRaiseWeapon = 5,
        kGuard = 6,
        kFlinch = 7,
        kReady = 8,
        kStrike = 9,
        kStrikeTwice = 10,
        kWeak = 11,
        kPant = 12,
        kHeavyStrike = 16,
        kCharge = 17,
        kBlock = 18,
        kHeavyBlock = 19,
        kHeavyHit = 20,
        kHit = 21,
        kPass = 22,
        kEnter = 23,
        kPushedBack = 24,
        kDodge = 25,
        kLeapOver = 26,
        kHidden = 27,
    };
    /// As `facing`: the look of the fighter who starts on that side.
    enum Facing : int { kLeftHand, kRightHand };

    void setOppPKActor(PKActor* other) { opponent = other; }
    /// Gives the number of ticks that the script waits for the pose.
    int setState(int pose);
    void onPaint(DBufferGraphics* graphics, const DRect& arena);

    HistoryActor* general = nullptr;
    int facing = kLeftHand;
    int state = kHidden;
    int tick = 0;
    int x = 0, y = 0;
    bool fallen = false;

private:
    struct Painter;

    int forward() const { return facing == kLeftHand ? 1 : -1; }
    int away() const { return x < opponent->x ? -1 : 1; }
    void paintWalk(const Painter& draw, int ticks, int step);
    void paintCharge(const Painter& draw);
    void paintRecoil(const Painter& draw, int frame, int sound);
    void paintPass(const Painter& draw, const DRect& arena);
    void paintDodge(const Painter& draw);

    PKActor* opponent = nullptr;
};
