#include "scenes/RedeScreen.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleScreen.h"
#include "battle/view/panels/SceneName.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/RedBlueBird.h"
#include "graphics/controls/RichLabel.h"
#include "net/OwedReceipts.h"
#include "platform/engine/Director.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/text/Label.h"
#include "scenes/EndingScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/Direction.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/battle/GuideRController.h"
#include "ui/common/CommonPopScreen.h"

namespace {

constexpr const char* kFont = "hyqtsj.TTF";
constexpr int kMenuTicks = 30;
/// The menu bar comes with this many ticks to go, so a countdown that starts here never brings it.
constexpr int kLastMenuTicks = 5;

void offerRestart() {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("feifacundang"), CommonPopScreen::TYPE_CONFIRM,
                                                           [](CommonPopScreen::EventType event) {
                                                               if (event == CommonPopScreen::EVENT_CONFIRM)
                                                                   engine::Director::getInstance()->restart();
                                                           });
}

/// One cell along an L: first in the way that he faces, then along the other axis.
void stepTowardsTarget(HistoryActor& walker) {
    walker.actionPose = walker.actionPose == 1 ? 2 : 1;
    const int dx = walker.aiTargetX - walker.x, dy = walker.aiTargetY - walker.y;
    const bool alongY = walker.direction == Direction::Up || walker.direction == Direction::Down;
    if (alongY && dy != 0)
        walker.y += walker.direction == Direction::Down ? 1 : -1;
    else if (!alongY && dx != 0)
        walker.x += walker.direction == Direction::Right ? 1 : -1;
    else if (dx != 0 || dy != 0)
        walker.direction = static_cast<int16_t>(RedeScreen::firstDirection(walker));
}

}  // namespace

RedeScreen::RedeScreen()
    : Screen(ScreenId::Rede),
      dialogueBox(RichLabelController::getInstance()),
      markImage(CreateGlobalImage("Mark/11")),
      tellBackImage(CreateGlobalImageFile("adprBg2.png")) {
    script.LoadRFile(history->game_scene);
    history->game_state = GameState::Story;
    // A bar button that kept the bar away from the next tap, such as March, did so for the scene before: the first tap
    // on this one's ground brings up its menu, where a free walk has hidden it too.
    chess->menuBarReshow = true;
    ChessViewTool::getInstance()->setScreenDefaultSize();
    initControl();
    InitActorQueue();
    if (chess->battleMode) resumeLoadedScene();

    if (int& clearNotes = history->var(Var::ClearHistoricalNotes); clearNotes != 0) {
        history->historical_infos.clear();
        clearNotes = 0;
    }
    for (HistoryActor& general : history->actors)
        general.adjustments.abilityCutFlat = general.adjustments.abilityCutPercent = {};
    restartListener =
        engine::EventDispatcher::getInstance()->addCustomEventListener("RESTART_GAME", [](auto&&) { offerRestart(); });
}

RedeScreen::~RedeScreen() {
    engine::EventDispatcher::getInstance()->removeEventListener(restartListener);
    // Only the story shows the generals' sprites: a battle needs the room.
    history->unloadStorySprites();
}

RedeScreen* RedeScreen::find() {
    return dynamic_cast<RedeScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Rede));
}

void RedeScreen::initControl() {
    if (!modConst->REMOVE_RED_BILE_BIRD) addControl<RedBlueBird>();
    sceneName = addControl<SceneName>();
}

void RedeScreen::resumeLoadedScene() {
    constexpr int kInfoZOrder = 10;
    history->screen_state = 1;
    chess->battleMode = false;
    if (history->music_id > 0) ChessPlayMp3(history->music_id);

    if (const std::string& info = history->scene_text; !info.empty()) {
        if (!modConst->IS_USING_RICHLABEL_CCS) {
            talkLabel = appendActiveControl(std::make_unique<RichLabel>(info, kTalk, kTalkInStory));
        } else if (modConst->OPEN_KANBAN != 1) {
            dialogueBox->setInfo(info, kTalk, kTalkInStory);
            dialogueBox->addToParent(mainScene(), kInfoZOrder);
        }
    }

    // A free walk's countdown never shows the bar: its command did, and a load from the title has none to run.
    if (history->free_move) showMenuBar();
    offerMenu();
    // Builds before the save kept that word let the hub rest at the list of a walk that a click had ended, and every
    // tap ran that list again, replaying what ended the walk, so the walks after it were never reached: a save made
    // so has nothing left to hear there, and goes on from the next list, as the story now does once such a walk ends.
    const int rested = history->r_script_index;
    if (std::exchange(history->r_script_goes_on_unknown, false) && history->free_move == 0 &&
        script.beginsAndEndsAWalk(rested) && rested + 1 < std::ssize(script.lists)) {
        engine::log::info(
            "a save from before the story kept its way on rests at a walk that has ended: the story "
            "goes on from the list after it");
        history->r_script_index = rested + 1;
        history->r_script_goes_on = 1;
    }
    // Saved while the story ran on from one list to the next with the menu offered, as between two free walks: it
    // runs on from the list where it stood, and comes to rest where the running game would have, at a later walk's
    // list or the last.
    if (history->r_script_goes_on) {
        goOnWithMenuOffered();
    } else if (history->free_move) {
        // In a walk the hub rests for a click on a general, as the running game did when it saved: the list where the
        // walk stands, one that an end moved it on to too, runs only at that click.
        state = State::Free;
        countdown = 1;
    }
    if (history->free_move) history->GenerateRMapArray(history->bg_id);
    if (history->r_script_index == -1) history->r_script_index = 0;
    // A save made before the author shortened the story resumes at its last list, rather than at one that it no longer
    // has, where the hub would stand with nothing to run and no word: from there the story goes on, or tells the
    // player where it stands.
    if (const int last = static_cast<int>(std::ssize(script.lists)) - 1; last >= 0 && history->r_script_index > last) {
        engine::log::warn(
            "the save resumes its story at list {}, which the story no longer has: it goes on from its "
            "last, {}",
            history->r_script_index + 1, script.listWords(last));
        history->r_script_index = last;
    }
    script.SetScriptList(history->r_script_index);
}

void RedeScreen::onAppend() {
    using engine::Label;
    constexpr float kTitlePoints = 40, kTellPoints = 16, kTellX = 140, kTellMargin = 14;
    Screen::onAppend();
    const ChessApplication* app = ChessApplication::getInstance();
    ChessLayer* layer = app ? app->getChessLayer() : nullptr;

    titleLabel = Label::createWithTTF("", kFont, kTitlePoints, {}, engine::TextHAlignment::Center,
                                      engine::TextVAlignment::Center);
    titleLabel->setColor({243, 197, 137});
    titleLabel->enableOutline(engine::color::kBlack, 2);
    tellLabel =
        Label::createWithTTF("", kFont, kTellPoints, {}, engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    tellLabel->setAnchorPoint({0, 1});
    tellLabel->setPosition(kTellX, tellBackImage ? tellBackImage->height - kTellMargin : 0);
    if (!layer) return;

    titleLabel->setPosition(layer->getContentSize().center());
    layer->addChild(titleLabel);
    layer->addChild(tellLabel);
}

void RedeScreen::onRemove() {
    if (!std::exchange(history->screen_removed_flag, false)) {
        history->InitSceneData();
        history->screen_state = 0;
    }
    MenuBarController_yv::getInstance()->setViewVisible(false);
    if (sceneName) sceneName->setShown(false);
    for (engine::Label* label : {titleLabel.get(), tellLabel.get()})
        if (label) label->removeFromParent();
}

void RedeScreen::InitActorQueue() {
    actorQueue = history->rede_actors.items();
    sortActorQueue([](const HistoryActor& general) { return std::pair<int, int>(general.x, general.y); });
    if (modConst->IS_USING_NEW_TALK != 1) return;
    for (TalkActor& slot : qvData->talkActors) emptyTalkSlot(slot);
}

// A selection sort, whose order among equals decides who of two generals on one cell is in front.
void RedeScreen::sortActorQueue(std::pair<int, int> (*key)(const HistoryActor&)) {
    const auto keyOf = [key](const HistoryActor* general) { return key(*general); };
    for (auto next = actorQueue.begin(); next != actorQueue.end(); ++next)
        std::iter_swap(next, std::ranges::min_element(next, actorQueue.end(), {}, keyOf));
}

void RedeScreen::offerMenu() {
    marching = false;
    state = State::MenuCountdown;
    menuReady = 1;
    // A free walk's command shows the bar itself; where a choice or a talk has closed it since, as an answer that
    // shows no talk leaves it, the countdown shows it again, as it does for a menu.
    menuBarShown = history->free_move != 0 && MenuBarController_yv::getInstance()->viewIsVisible();
    countdown = menuBarShown ? kLastMenuTicks : kMenuTicks;
}

void RedeScreen::goOnWithMenuOffered() {
    if (!menuBarShown) revealMenu();
    menuReady = 1;
    countdown = 0;
    state = State::Script;
}

void RedeScreen::withdrawMenu() {
    state = State::Script;
    menuReady = 0;
    // The bar goes with the menu, by menu no or into another story: its March would do nothing there.
    MenuBarController_yv::getInstance()->setViewVisible(false);
}

void RedeScreen::showMenuBar() {
    MenuBarController_yv::getInstance()->addParent(mainScene());
    MenuBarController_yv::getInstance()->setViewVisible(true);
    // What an earlier run left owing joins the bag of the playthrough that shows its menu.
    owed_receipts::fetchAtTheStart();
}

void RedeScreen::handleTimer() {
    if (paused) return;
    Screen::handleTimer();
    if (waitsForPlayer()) return;

    if (state == State::MenuCountdown) {
        countDownToMenu();
    } else if (state == State::Free) {
        // The menu is offered, and its bar shows, though the lists left the hub free before a countdown showed it, as
        // a free walk's list does when it ends after a choice that closed the bar.
        if (menuReady && !menuBarShown) revealMenu();
        if (countdown == 0 && !script.RunRScript(this)) {
            releaseClickedActor();
            if (state != State::MenuCountdown) countdown = 1;
        }
    } else if (state != State::Walking && state != State::Narration) {
        runStory();
    }

    if (state != State::Walking) return;
    // Walks that follow one another start together.
    while (state == State::Walking && script.RunRScript(this)) {
    }
    if (history->setting(Setting::MoveSpeed) != Speed::Slow || tickCount % 2 == 0) handleActorMove();
}

bool RedeScreen::waitsForPlayer() {
    if (history->getSceneSkipping() && !choiceBox) {
        if (dialogueBox->isShow()) dialogueBox->removeFromParent();
        if (talkLabel) removeControl(std::exchange(talkLabel, nullptr));
        return false;
    }
    return talkLabel || dialogueBox->isShow() || choiceBox;
}

void RedeScreen::runStory() {
    // The player chose to march during a free walk. The walk's list would run again from its top, where it may begin
    // the walk or offer the menu anew and lose the march, and the test of battle-chosen may stand in another list: the
    // walk ends, and the story goes on from its test of battle-chosen, whichever list began the walk.
    if (state == State::BattleRequested && history->free_move != 0 &&
        script.goOnFromFirst(ScriptCode::TestStartBattle)) {
        engine::log::info(
            "the player marches during a free walk: the walk ends, and the story goes on from its "
            "test of battle-chosen");
        history->free_move = 0;
    }
    marching = marching || state == State::BattleRequested;
    // A command may hand over to another screen, or start a walk.
    if (script.RunRScript(this) || state == State::Walking || !chess->getScreenList().contains(this)) return;
    if (menuReady) {
        releaseClickedActor();
        state = State::Free;
        // The lists ran out before the countdown showed the bar, as after a walk that followed the menu's offer took
        // the hub over: the bar shows now, as the countdown would have shown it.
        if (!menuBarShown) return revealMenu();
        MenuBarController_yv::getInstance()->setViewVisible(true);
        return;
    }
    // A story refused as damaged goes into no battle: the refusal's one button leads to the title.
    if (!chess->isDataValid) return;
    chess->open<BattleScreen>();
    removeScreen(this, false);
}

void RedeScreen::countDownToMenu() {
    if (--countdown == kLastMenuTicks) {
        menuReady = 1;
        revealMenu();
    } else if (countdown <= 0) {
        countdown = 0;
        state = State::Free;
    }
}

void RedeScreen::revealMenu() {
    menuBarShown = true;
    showMenuBar();
    GuideRController* guide = GuideRController::getInstance();
    guide->addParent(mainScene());
    guide->show(true);
    guide->setScene(history->game_scene);
}

void RedeScreen::releaseClickedActor() {
    if (clickedActor) std::exchange(clickedActor, nullptr)->direction = static_cast<int16_t>(clickedActorDirection);
}

int RedeScreen::firstDirection(const HistoryActor& general) {
    const int dx = general.aiTargetX - general.x, dy = general.aiTargetY - general.y;
    if (std::abs(dx) < std::abs(dy)) return dy > 0 ? Direction::Down : Direction::Up;
    return dx > 0 ? Direction::Right : Direction::Left;
}

void RedeScreen::handleActorMove() {
    const bool atOnce = history->getSceneSkipping() || history->setting(Setting::MoveSpeed) == Speed::Fast;
    std::erase_if(movingActors, [atOnce](HistoryActor* walker) {
        if (atOnce) {
            walker->x = walker->aiTargetX;
            walker->y = walker->aiTargetY;
        } else {
            stepTowardsTarget(*walker);
        }
        if (walker->x != walker->aiTargetX || walker->y != walker->aiTargetY) return false;
        halt(*walker);
        return true;
    });
    if (!movingActors.empty()) return;
    state = State::Script;
    InitActorQueue();
}

void RedeScreen::halt(HistoryActor& walker) {
    if (walker.aiMode >= 0) walker.direction = walker.aiMode;
    walker.actionPose = 0;
}

void RedeScreen::gameEnding() {
    if (modConst->EDITION_OPEN_TREASURY) qvData->saveGameClearance();
    chess->open<EndingScreen>();
    removeScreen(this, false);
}
