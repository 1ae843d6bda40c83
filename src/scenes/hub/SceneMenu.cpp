/*
 * Runs the scene hub's menu: onMessage answers the choice and talk boxes, opens the other screens
 * and starts a sortie or a challenge. Most commands hand over to a screen through chess, the
 * shared game object. Going to a challenge and coming back both pass through switchChallenge,
 * which keeps the story in a save slot of its own and replaces this hub with a new one.
 */
#include "app/Chess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/ChoiceBox.h"
#include "graphics/controls/RichLabel.h"
#include "net/CommonFunc.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/equipment/ArmorScreen.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/BuyScreen.h"
#include "screens/classic/shop/SellScreen.h"
#include "screens/classic/sortie/older/DispatchScreen.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kStoreTab = 2, kTreasureTab = 4;
constexpr int kStoryStage = 1, kChallengeStage = 2;
constexpr int kBeforeChallengeTag = 25, kAfterChallengeTag = 26;

/// Clears the stage now, so that the hub's removal leaves the next scene's data alone.
void clearStage() {
    history->InitSceneData();
    history->screen_state = 0;
    history->screen_removed_flag = true;
}

}  // namespace

void RedeScreen::onMessage(Message* message) {
    switch (message->type) {
        case kChoiceMade:
            // A choice message without an open box is ignored. The first message sets choiceBox to
            // null, so a second one cannot add further answers.
            if (!choiceBox) break;
            // Appends one copy of the answer for each entry of the box. With three entries and
            // selected == 1, this adds 2, 2, 2. The box must still exist here, so its removal
            // comes afterwards.
            chess->choiceAnswers.insert(chess->choiceAnswers.end(), choiceBox->size(), choiceBox->selected + 1);
            removeControl(std::exchange(choiceBox, nullptr));
            MenuBarController_yv::getInstance()->setViewShowChoiceBox(false);
            MenuBarController_yv::getInstance()->setViewVisible(false);
            break;
        case kTalk:
            // A few commands use the hand-drawn box under either constant.
            if (talkLabel)
                removeControl(std::exchange(talkLabel, nullptr));
            else if (modConst->IS_USING_RICHLABEL_CCS)
                dialogueBox->removeFromParent();
            break;
        case kSortie: sortie(); break;
        case kEquipment: chess->open<ArmorScreen>(); break;
        case kBuy: chess->open<BuyScreen>(); break;
        case kSell: chess->open<SellScreen>(); break;
        case kStoreInfo: chess->open<StoreInfoScreen>(kStoreTab, false); break;
        case kTreasureInfo: chess->open<StoreInfoScreen>(kTreasureTab, false); break;
        case kChallengeSwitch: switchChallenge(); break;
        case kAnswerYes: chess->askAnswer = 1; break;
        case kSecondMenu:
            // Set first, so that the flag already holds when showMenuBar runs.
            isShowErJiMenu = true;
            showMenuBar();
            break;
        case kExitToTitle: chess->ExitToLogo(); break;
        default: break;
    }
}

void RedeScreen::sortie() {
    if (!modConst->EDITION_DIRECT_SORTIE) {
        chess->open<DispatchScreen>();
        MenuBarController* bar = MenuBarController::getInstance();
        // The state is pushed before the bar is hidden and locked, so what is kept is the state
        // from before the sortie.
        bar->pushVisibleStats();
        bar->setViewVisible(false);
        bar->setViewVisibleLock(true);
        return;
    }

    menu::sendWholeArmy();
}

void RedeScreen::switchChallenge() {
    const GKInfoAttr* stage = qvData->dicGk.find(history->game_scene);
    if (stage && stage->type == kStoryStage) {
        // Both values are written before SaveHistory, so the saved story carries them too. The
        // scene number also names the slot: story scene 12 is saved in ChallengeReturn + 12, and
        // the way back finds the same slot from this variable.
        history->var(Var::ChallengeReturnScene) = history->game_scene;
        history->var(Var::ReturnBackground) = history->bg_id;
        CommonFunc::challengeEvent("challenge_before_battle", kBeforeChallengeTag);
        // Without that save there would be no way back to the story.
        if (!history->SaveHistory(SaveSlot::ChallengeReturn + history->game_scene)) return;
        clearStage();
        history->game_scene = modConst->CHALLENGE_GQ_START;
        script.LoadRFile(history->game_scene);
    } else if (stage && stage->type == kChallengeStage) {
        clearStage();
        CommonFunc::challengeEvent("challenge_after_battle", kAfterChallengeTag);
        // The slot is worked out from the current history before LoadHistory runs. The loaded
        // story was saved with ChallengeReturnScene set, so the variable is cleared again after a
        // successful load.
        chess->battleMode = history->LoadHistory(SaveSlot::ChallengeReturn + history->var(Var::ChallengeReturnScene));
        if (chess->battleMode) history->var(Var::ChallengeReturnScene) = 0;
    } else {
        // A scene that is not in the table, or is of another type, changes nothing and keeps this
        // hub.
        return;
    }
    chess->open<RedeScreen>();
    removeScreen(this, false);
}
