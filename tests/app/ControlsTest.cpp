/*
 * Drives the hand-drawn controls and dialogs inside a running game and checks the codes they
 * report. A `Probe` screen owns or parents them and collects their messages and tween events; each
 * test taps or steps the game, then takes the messages, which empties the list for the next check.
 * Codes are counted from the base number that a control or dialog is given.
 */
#include "Probe.h"
#include "data/ChessData.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/CheckBox.h"
#include "graphics/controls/ChessIcon.h"
#include "graphics/controls/ChoiceBox.h"
#include "graphics/controls/ComformScreen.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/PromptScreen.h"
#include "graphics/controls/RadioButtonGroup.h"
#include "graphics/controls/RedBlueBird.h"
#include "graphics/controls/ScrollBar.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"
#include "support/RunningGame.h"

namespace {

class Controls : public support::RunningGame {
protected:
    void SetUp() override {
        launch();
        startNewGame();
        screen = chess().open<Probe>();
    }
    // Looks in whichever screen is current, so the dialog must still be open when this is called.
    QVControl& dialogControl(int index) { return *chess().getCurScreen()->getControls().elementAt(index); }

    Probe* screen = nullptr;
};

TEST_F(Controls, ReportTapsAndCancelledPresses) {
    auto* button = screen->addControl<Button>(DRect(20, 20, 80, 30), "Button", 10);
    auto* box = screen->addControl<CheckBox>(DRect(20, 70, 90, 18), "Music", false, 20);
    auto* group = screen->addControl<RadioButtonGroup>(DRect(20, 100, 200, 40), "Speed", 30);
    group->addButton({20, 120, 60, 16}, "Fast");
    group->addButton({100, 120, 60, 16}, "Slow");
    auto* icon = screen->addControl<ChessIcon>(nullptr, DRect(20, 160, 32, 32), 40);

    // The button and the icon report their base for the press and base + 1 for the click. The box
    // reports its new state instead: 21 when ticked, 20 when cleared by the second tap.
    for (const DRect& area : {button->rect, box->rect, box->rect, icon->rect}) tapAt(area);
    EXPECT_EQ(screen->takeMessages(), (Codes{10, 11, 21, 20, 40, 41}));
    // A choice reports base + index, and only when it changes: the second tap on "Slow" adds
    // nothing to 31.
    for (const int x : {110, 110, 30}) tapAt(x, 125);
    EXPECT_EQ(screen->takeMessages(), (Codes{31, 30}));

    // The finger goes down on the button and lifts far outside it: the press is reported as 10,
    // but no click 11 follows. The disabled button then adds nothing.
    player().drag(pixelAt(30, 30), pixelAt(300, 30));
    button->enabled = false;
    tapAt(button->rect);
    EXPECT_EQ(screen->takeMessages(), Codes{10});
    EXPECT_FALSE(button->pressed);
}

TEST_F(Controls, APictureButtonReportsSixTicksLateAndATabStaysDown) {
    auto* tab = screen->addControl<DImageButton>(DRect(0, 0, 50, 50), 10, nullptr);
    tab->setIsTabHostButton(true);
    screen->pointerPressed(5, 5);
    screen->pointerReleased(5, 5);
    step(5);
    EXPECT_EQ(screen->takeMessages(), Codes{10});
    step();
    EXPECT_EQ(screen->takeMessages(), Codes{11});
    // The tab is still down after its click, so it does not take a second press.
    EXPECT_FALSE(screen->pointerPressed(5, 5));
}

TEST_F(Controls, TweensFollowTheirCurveAndEndWithTheirControl) {
    auto* moved = screen->addControl<QVControl>();
    moved->runAnimation(DTweenMoveBy::create(0.05f, {100, 0}));
    // An even pace would give 33, 66 and 100; the slow first step shows the easing, and the last
    // lands exactly on the goal.
    for (const int x : {8, 79, 100}) {
        step();
        EXPECT_EQ(moved->rect.x, x);
    }
    EXPECT_EQ(screen->tweenEvents, (Codes{0, 1}));

    moved->runAnimation(DTweenMoveBy::create(0.05f, {100, 0}));
    screen->removeControl(moved);
    step(5);
    // Events pile up here, 0 for a start and 1 for an end. The second tween adds its start alone,
    // since its control went before it could end.
    EXPECT_EQ(screen->tweenEvents, (Codes{0, 1, 0}));
}

TEST_F(Controls, AChoiceCountsOnlyOnceAllAnswersShow) {
    auto* box = screen->addControl<ChoiceBox>(0, "Hold the ford\nFall back\nParley", 0);
    // These three only share the picture taken at the end; none of them may add a message.
    screen->addControl<RedBlueBird>();
    screen->addControl<ScrollBar>(DRect(10, 60, 16, 200), 10, 40, 50)->setCurLine(15);
    screen->addControl<CheckBox>(DRect(40, 20, 90, 18), "Music", true, 20);
    // Too early for all three answers to show, so the tap on the first is ignored; ten more ticks
    // are enough.
    step(25);
    tapAt(box->getRowRect(0));
    EXPECT_EQ(screen->takeMessages(), Codes{});
    step(10);
    tapAt(box->getRowRect(2));
    EXPECT_EQ(screen->takeMessages(), Codes{ChoiceBox::kChosen});
    EXPECT_EQ(box->selected, 2);
    shot("choice-box");
}

TEST_F(Controls, TheGaugeWalksAndTheScrollBarMapsLines) {
    history->bg_id = 0;
    history->gauge = 50;
    auto* gauge = screen->addControl<RedBlueBird>();
    step(3);
    history->gauge = 53;
    step(6);
    // The shown value follows in small steps: two of the three after six ticks. The 30 ticks after
    // that would carry it past 53 if it did not stop there.
    EXPECT_EQ(gauge->getShownValue(), 52);
    step(30);
    EXPECT_EQ(gauge->getShownValue(), 53);

    const int arrows = CreateGlobalImage("ui/up")->height + CreateGlobalImage("ui/down")->height;
    ScrollBar bar({0, 0, 16, 100 + arrows}, 10, 40, 0);
    bar.setCurPos(80);
    EXPECT_EQ(std::pair(bar.getCurPos(), bar.getCurLine()), std::pair(75, 30));
    // The corner lies on the upper arrow, which goes back one line.
    bar.pointerPressed(2, 2);
    EXPECT_EQ(bar.getCurLine(), 29);
}

TEST_F(Controls, DialogsReportToTheirParentAndClose) {
    chess().open<PromptScreen>("No unit can\nact now.", screen, 110);
    shot("prompt");
    tapAt(dialogControl(0).rect);
    chess().open<ComformScreen>("Give up?", screen, 200, ComformScreen::Type::YesNo);
    tapAt(dialogControl(1).rect);
    // The prompt sends its code as given; the question sends 200 for yes and 201 for no.
    EXPECT_EQ(screen->takeMessages(), (Codes{110, 201}));
    EXPECT_EQ(chess().getCurScreen(), screen);
    // Enter says yes.
    chess().open<ComformScreen>("Give up?", screen, 200, ComformScreen::Type::YesNo);
    play("key enter\nwait 10");
    EXPECT_EQ(screen->takeMessages(), Codes{200});
    EXPECT_EQ(chess().getCurScreen(), screen);
}

TEST_F(Controls, TheQuantityStopsAtWhatTheMoneyBuys) {
    history->SetMoney(qvData->dicItem[0].price * 350);
    chess().open<ComformScreen>(0, screen, 200, 1);
    // Control 3 adds one and control 2 takes one away. The money covers three, so the fourth tap
    // must change nothing.
    for (int i = 0; i < 4; ++i) tapAt(dialogControl(3).rect);
    EXPECT_EQ(ComformScreen::shoppingNum, 3);
    shot("quantity");
    tapAt(dialogControl(2).rect);
    tapAt(dialogControl(0).rect);
    // The quantity is static, so it can still be read once the dialog has been answered.
    EXPECT_EQ(ComformScreen::shoppingNum, 2);
    EXPECT_EQ(screen->takeMessages(), Codes{200});
}

TEST_F(Controls, ADialogWithoutItsPicturesStillPaints) {
    for (const char* name : {"63.bmp", "ui/MenuBar/btc_box.bmp", "ui/ChoiceBox/bg.png", "ui/ChoiceBox/talk_bg.png"}) {
        data.write(std::string("patch_dir/GameResources/globalres/") + name, "damaged");
    }
    // The damaged copies are written after the launch; lookups remembered from before could still
    // lead to the intact pictures.
    engine::FileUtils::purgeCachedEntries();
    EXPECT_EQ(screen->addControl<ChoiceBox>(0, "Yes\nNo\n", 0)->rect.width, 0);
    // Longer than the 35 ticks after which a choice box takes answers above, so the box is also
    // painted with its rows out.
    step(45);
    chess().open<PromptScreen>("Bare", screen, 7);
    step();
    tapAt(dialogControl(0).rect);
    EXPECT_EQ(screen->takeMessages(), Codes{7});
}

}  // namespace
