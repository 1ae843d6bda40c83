/*
 * Looks up a general's row in the hero table and shows its retreat text as battle talk. One mod
 * setting chooses between the talk label and the rich label controller, the other the form of the
 * arguments.
 */
#include "battle/control/action/RetreatLine.h"

#include "app/ChessApplication.h"
#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/RichLabel.h"
#include "scenes/RichLabelController.h"
#include "state/HistoryActor.h"

bool sayRetreatLine(BattleControler& controller, const HistoryActor& general) {
    const ActorAttr& row = qvData->dicHero[general.actorId];
    const std::string& line = row.retreat;
    // The word null in the table also counts as no text; without this test it would be spoken
    // aloud.
    if (line.empty() || line == "null") return false;

    constexpr int kTalk = BattleScreen::kTalk, kBattleBox = 0;
    const int speaker = row.hid;
    BattleScreen& screen = *controller.screen;
    if (!modConst->IS_USING_RICHLABEL_CCS) {
        // The new form takes the box before the speaker and the old one the speaker first. Both
        // are plain ints, so a swap would still compile.
        if (modConst->IS_USING_NEW_TALK)
            screen.fill<RichLabel>(screen.talkLabel, line, kTalk, kBattleBox, true, speaker, false);
        else
            screen.fill<RichLabel>(screen.talkLabel, line, kTalk, speaker, kBattleBox);
        return true;
    }

    RichLabelController* box = screen.talkController = RichLabelController::getInstance();
    if (modConst->IS_USING_NEW_TALK)
        box->setInfo(line, kTalk, kBattleBox, true, speaker, false);
    else
        box->setInfo(line, kTalk, speaker, kBattleBox);
    box->addToParent(ChessApplication::getInstance()->getSceneBySelf(), 0);
    return true;
}
