#pragma once

#include <string_view>

#include "graphics/controls/QVControl.h"

class HistoryGood;

/// Holds the battle while the popup of a banner shows. Once its ticks have passed, every paint sends its id + 1.
class BannerTimer : public QVControl {
public:
    static constexpr int kDone = 1;

    void onPaint(DBufferGraphics* graphics) override;

protected:
    BannerTimer(int controlId, int ticks) : QVControl({}, controlId), limit(ticks) {}

private:
    int limit;
};

class BattleRoundStart : public BannerTimer {
public:
    /// Phase 0 is the own round, 1 the enemy's.
    BattleRoundStart(int roundPhase, int controlId) : BannerTimer(controlId, 41), phase(roundPhase) {}

    const int phase;
};

class BattleStart : public BannerTimer {
public:
    explicit BattleStart(int controlId) : BannerTimer(controlId, 140) {}
};

/// In the game's first scene it also asks for the tutorial.
class BattleWinCondition : public BannerTimer {
public:
    BattleWinCondition(std::string_view text, int controlId);
};

/// Stands behind the trophies: darkens the field and keeps the pointer from it.
class BattleBonus : public BannerTimer {
public:
    BattleBonus(int prizeMoney, int controlId, const HistoryGood* first, const HistoryGood* second,
                const HistoryGood* third);

    bool pointerPressed(int x, int y) override { return contains(x, y); }
    bool pointerReleased(int x, int y) override { return contains(x, y); }
    bool RpointerReleased(int x, int y) override { return contains(x, y); }
    bool pointerDragged(int x, int y) override { return contains(x, y); }
    void onPaint(DBufferGraphics* graphics) override;

    const int money;
};
