#pragma once

#include <array>

#include "app/Screen.h"
#include "battle/BattleState.h"
#include "graphics/DPoint.h"
#include "graphics/QVImage.h"
#include "state/Side.h"

class BattleScreen;
class Button;
class HistoryActor;
class RichLabel;

/// The hand-drawn tutorial: darkens all but a hole, points at it, and lets touches through only there. It is stacked
/// and made the top screen of `Chess`.
class GuideScreen : public Screen {
public:
    enum class Type : int { OneTurn, Legend, Battle, FixedHole, FreeMove, Saving, Loading };

    GuideScreen(BattleScreen* battle, Type kind);
    explicit GuideScreen(Type kind) : GuideScreen(nullptr, kind) {}

    void onRemove() override;
    void onPaint(DBufferGraphics* graphics) override;
    bool onKeyPressed(int key) override { return key == kHeldKey; }
    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int /*x*/, int /*y*/) override { return type != Type::FreeMove; }
    bool RpointerPressed(int /*x*/, int /*y*/) override { return true; }
    bool pointerClicked(int x, int y) override { return type == Type::Legend || !QVControl::contains(hole, x, y); }
    void onMessage(Message* message) override;
    void handleTimer() override;

    void endTeach();
    void goToBattleGuide();
    void goToFreeMoveGuide();

    int getStep() const { return step; }
    DRect getHole() const { return hole; }

private:
    static constexpr int kHeldKey = 1;

    // ---- The steps
    void advanceBattleGuide();
    void advanceOneTurn();
    void advanceSaving();
    /// Moves on a step when the first general stands still and the battle is in that state.
    bool reach(BattleState state);
    /// The computer's choice for the selected general.
    DPoint bestMove();
    DPoint bestTarget();
    bool bestIsAttack() const;
    void pointAt(DPoint cell);
    void say(int talkNumber);
    void endTalk();
    void lockBattle(bool locked);
    void orderMinimap(Side side);
    DRect skipPlace() const;
    void addSkipButton();
    void leave();

    // ---- Painting
    int paintShade(DBufferGraphics* graphics);
    void paintArrow(DBufferGraphics* graphics, int blink) const;
    void paintLegend(DBufferGraphics* graphics);
    void paintSaving(DBufferGraphics* graphics, int blink) const;
    void paintLoading(DBufferGraphics* graphics);

    BattleScreen* battleScreen;
    Type type;
    int step = 0;
    int frame = 0;
    bool dimmed = true;
    bool arrowShown = false;
    bool talking = false;
    DRect hole, skipArea;
    RichLabel* talkLabel = nullptr;
    Button* skipButton = nullptr;
    ImagePtr arrowFromRight, arrowFromLeft, arrowDown, bubbleImage, skipImage, saveImage;
    std::array<ImagePtr, 8> progressImages;
};
