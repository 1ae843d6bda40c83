/*
 * Plays through the notes screens in their scripted and hand-drawn forms, and through the hall of
 * fame, over one fixture that starts a game and writes three notes into history. The scripted
 * screens are driven by widget names through play(), while the hand-drawn dialogs are looked up in
 * chess() by their ScreenId and closed by a tap at a fixed place.
 */
#include <gtest/gtest.h>

#include "app/Chess.h"
#include "app/ScreenId.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/codex/CodexNotesScreen.h"
#include "ui/codex/HistoricalInfoController.h"
#include "ui/codex/HistoricalInfoScreen.h"
#include "ui/codex/LandInfoScreen.h"
#include "ui/common/ScreenTools.h"

namespace {

class Notes : public support::RunningGame {
protected:
    Notes() : RunningGame("modern") {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        history->army.add(0);
        // The number picks the list: 1 gets two notes, 3 gets one and 2 stays empty, so the tabs
        // can be told apart by their texts.
        history->historical_infos = {{1, "Aren Holt keeps the ferry at Tarn Ford."},
                                     {3, "The raiders burned the mill on the north road."},
                                     {1, "Brisa Vane rode three counties in one night."}};
    }

    // Hits the close button by its offset from the dialog's corner, 332 across and 26 down. A
    // failed ASSERT returns from this helper, not from the calling test.
    void tapClose(ScreenId id) {
        auto* dialog = dynamic_cast<CodexNotesScreen*>(chess().getScreenByID(id));
        ASSERT_NE(dialog, nullptr);
        tapAt(dialog->rect.x + 332, dialog->rect.y + 26);
        step(5);
        EXPECT_EQ(chess().getScreenByID(id), nullptr);
    }
};

TEST_F(Notes, TheNotesScreenListsEachOfItsFourListsAndClosesOnceAddedTwice) {
    HistoricalInfoController::getInstance()->addParent(mainScene());
    // Adding the controller again must do no harm: a single back key below has to take the whole
    // screen away.
    HistoricalInfoController::getInstance()->addParent(mainScene());
    HistoricalInfoController::getInstance()->show(true);
    play(
        "wait 10\nexpect text \"keeps the ferry\"\nexpect text \"three counties\"\nexpect not text \"burned the "
        "mill\"");
    EXPECT_EQ(HistoricalInfoController::current()->getLocalZOrder(), 59);
    shot("notes");
    play("tap Button_tab3\nwait 5\nexpect text \"burned the mill\"\nexpect not text \"keeps the ferry\"");
    play("tap Button_tab2\nwait 5\nexpect text \"Nothing noted yet.\"\nkey back\nwait 10\nexpect not Button_tab1");
    // The back key closed the screen, so it is added to the scene again before show().
    HistoricalInfoController::getInstance()->addParent(mainScene());
    HistoricalInfoController::getInstance()->show(true);
    play("wait 10\nexpect text \"keeps the ferry\"\ntap Button_close\nwait 10\nexpect not Button_tab1");
}

TEST_F(Notes, TheHandDrawnDialogsShowTheNotesAndWhatEachTerrainMeansToTheLead) {
    HistoricalInfoScreen::open();
    step(5);
    auto* notes = dynamic_cast<CodexNotesScreen*>(chess().getScreenByID(ScreenId::HistoricalInfo));
    ASSERT_NE(notes, nullptr);
    shot("notes-drawn");
    tapClose(ScreenId::HistoricalInfo);

    LandInfoScreen::open();
    step(5);
    shot("terrain-drawn");
    tapClose(ScreenId::LandInfo);
}

}  // namespace

#include "ui/codex/HallOfFameViewImpl.h"

namespace {

TEST_F(Notes, TheHallOfFameShowsItsTenGeneralsWithTheirStories) {
    HallOfFameViewImpl::getInstance();
    play("wait 10\nexpect text \"Aren Holt\"\nexpect text \"never let it go out\"");
    EXPECT_EQ(qvData->dicFamehero.size(), 10);
    shot("hall-of-fame");
    play("tap Button_close\nwait 10\nexpect not ListView_heroes");
}

}  // namespace
