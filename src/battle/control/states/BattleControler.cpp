/*
 * Sets up a battle and drives it one tick at a time. The constructor chooses between playing back
 * a recording and starting a new one, and `EnterBattle` sets the opening state. From then on
 * `Ontimer` calls the step function that belongs to `state`, and a step moves the battle on by
 * changing that state; during playback the recorded script runs instead. The static helpers reach
 * the battle through `current`, which `onInit` sets and `onDestroy` clears, and without it they do
 * nothing or return null.
 */
#include "battle/BattleControler.h"

#include <algorithm>

#include "app/Chess.h"
#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "battle/control/sequence/ActionSequence.h"
#include "battle/control/states/Presentation.h"
#include "battle/control/states/States.h"
#include "data/ChessData.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/Clock.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "state/History.h"
#include "state/HistoryActor.h"

BattleControler::BattleControler() : chess(Chess::getInstance()), stage(history->game_scene) {
    SearchDragonsCtrl::getInstance()->clearSearchDragons();
    // A battle that was left before its end is still being recorded.
    if (replay.isRecording()) replay.mode = BattleReplay::Mode::Off;
    // Any mode other than Off means playback from here on, which is why a leftover recording has
    // to be switched off first.
    if (replay.mode != BattleReplay::Mode::Off) {
        scriptHandler.initReplayScript();
        replay.mode = BattleReplay::Mode::Playing;
        history->guide_flag = 1;
    } else {
        scriptHandler.LoadSFile(stage);
        history->battle_name = getCurrentSenceTitle();
        replay.startSaveReplay();
    }
    replay.paused = false;

    // Battle mode opens with the countdown, in playback as well. Otherwise the opening list is set
    // only outside playback, where `initReplayScript` has not supplied the commands.
    if (chess->battleMode)
        enter(BattleState::OpeningCountdown, kOpeningTicks);
    else if (replay.mode != BattleReplay::Mode::Playing)
        scriptHandler.SetScriptList(ScriptHandler::kOpeningList);
}

BattleControler::~BattleControler() {
    // A second call does no harm, since it changes `current` only if that still points here.
    // Without it, the static helpers could follow a pointer to a destroyed object.
    onDestroy();
    if (history) history->highlight_area[0] = 0;
}

void BattleControler::onInit() {
    current = this;
}

void BattleControler::onDestroy() {
    // If a newer controller has already taken over, its pointer is left alone.
    if (current == this) current = nullptr;
}

// The view stays owned by `battleActors`, so the pointer must not outlive that list's entry. A
// general without a view gives null, which callers have to expect.
BattleActor* BattleControler::getBattleActor(int actorId) {
    if (!current) return nullptr;
    for (const auto& view : current->battleActors)
        if (view->actor->actorId == actorId) return view.get();
    return nullptr;
}

void BattleControler::ClearGain() {
    if (!current) return;
    for (const auto& view : current->battleActors) {
        view->previewHp = 0;
        view->previewVaries = false;
        view->doubleStrikePercent = 0;
        view->previewSecondHp = 0;
        view->counterPercent = 0;
        view->previewCounterHp = 0;
        view->previewMp = 0;
        // The other numbers are reset to 0, but 0 would be a real hit chance, so -1 stands for
        // none.
        view->hitPercent = -1;
    }
}

void BattleControler::GenerateActorList() {
    for (HistoryActor* general : history->battleActors()) {
        // The general's cell is settled before its view is built. Views are only appended, so a
        // second call would add a second set.
        history->FindNearestBlackPosInit(general, general->x, general->y);
        battleActors.push_back(std::make_unique<BattleActor>(general));
    }
}

// Rebuilds the list from scratch. An item counts as owned if it is among the consumables or the
// goods, and rows are stored counting from 1, so row 0 is entered as 1.
void BattleControler::refreshOwnDicSkinGoods() {
    constexpr int kNoItem = -1;
    const auto owns = [](int itemId) {
        return history->getConsumeGoodNum(itemId) >= 1 || std::ranges::any_of(history->goods, [&](const auto& good) {
                   return static_cast<uint16_t>(good->GetGoodID()) == itemId;
               });
    };
    ownDicSkinGoods.clear();
    for (int row = 0; row < qvData->heroSkin.size(); ++row) {
        const int itemId = qvData->heroSkin[row].good_id;
        if (itemId != kNoItem && owns(itemId)) ownDicSkinGoods.push_back(static_cast<int16_t>(row + 1));
    }
}

void BattleControler::EnterBattle() {
    // What the story and the menus left in the cache goes; the pictures still shown keep their own hold.
    engine::TextureCache::getInstance()->removeAllTextures();
    refreshOwnDicSkinGoods();
    qvData->battleEnterTime = engine::Clock::nowSeconds();
    qvData->lastSaveTime = qvData->battleEndTime = 0;
    qvData->savedSinceBattle = false;
    qvData->inBattleSinceSave = true;
    qvData->battleSeconds = 0;
    need_upload_replay = true;
    history->screen_state = 1;
    history->game_state = GameState::Battle;
    presentation::enterBattle(screen);

    if (chess->battleMode) {
        // Set before `RoundStartOwn`, so that a state chosen in there is not overwritten.
        state = BattleState::OwnRoundStart;
        RoundStartOwn();
        if (history->music_id > 0) ChessPlayMp3(history->music_id);
        presentation::showMinimapIfWanted(screen);
    } else {
        state = BattleState::OpeningScript;
    }
    titleShown = false;
    replay.enteredBattle();
    if (replay.mode == BattleReplay::Mode::Playing) presentation::showPlaybackBar();
}

// The state and the list are set together because `states::runEvents` runs whatever list the
// handler holds.
void BattleControler::startEvents() {
    state = BattleState::RunEvents;
    scriptHandler.SetScriptList(ScriptHandler::kEventList);
}

void BattleControler::Ontimer() {
    presentation::setMenuBarWaiting(screen, false);
    if (replay.mode == BattleReplay::Mode::Playing && replay.isReplayEnteredBattle()) {
        // With a step delay of 3, the two ticks after a command only count down and the third runs
        // the next one. The count also runs down while playback is paused, so the first tick after
        // a pause may run a command at once.
        replayDelay = std::max(replayDelay - 1, 0);
        if (replayDelay > 0 || replay.paused) return;
        replayDelay = replay.stepDelay;
        scriptHandler.RunScript();
        return;
    }
    // An open dialog holds back the states below. Playback has already returned by now and is not
    // held up by it.
    if (presentation::dialogShows(screen)) return;
    if (!chess->isDataValid || (history->inBattle() && !chess->isPlayAllowed)) return;

    // Each case returns, so a tick makes one step, and a state set by that step is first acted on
    // in the next tick.
    switch (state) {
        case BattleState::RunEvents: return states::runEvents(*this);
        case BattleState::ChooseUnit: return states::chooseUnit(*this);
        case BattleState::MoveRegionShown: return states::moveRegionShown(*this);
        case BattleState::MoveUnit: return states::moveUnit(*this);
        // The menu waits for a choice, and only the frame counter moves on meanwhile.
        case BattleState::ActionMenu: ++BattleActor::normal_frame; return;
        case BattleState::RunAction: return ActionSequence(*this).tick();
        case BattleState::RemoveDead: return states::removeDead(*this);
        case BattleState::ChooseTarget: return states::chooseTarget(*this);
        case BattleState::ClickTarget: return states::clickTarget(*this);
        case BattleState::OpeningScript: return states::openingScript(*this);
        case BattleState::OpeningCountdown: return states::openingCountdown(*this);
        case BattleState::Victory: return states::victory(*this);
        case BattleState::OwnRoundStart: return states::ownRoundStart(*this);
        case BattleState::EnemyRoundStart: return states::enemyRoundStart(*this);
        case BattleState::RoundStateScripts: return states::roundStateScripts(*this);
        case BattleState::RoundStateEvents: return states::roundStateEvents(*this);
        case BattleState::LeaveBattle: return states::leaveBattle(*this);
        case BattleState::AfterVictory: return states::afterVictory(*this);
        case BattleState::DirectAttackWait: return states::directAttackWait(*this);
        case BattleState::AiMoveWait: return states::aiMoveWait(*this);
        case BattleState::AiActionWait: return states::aiActionWait(*this);
        case BattleState::Defeat:
        case BattleState::Duel: return;
    }
}

// Compares before it lowers the timer: a timer of 2 gives false, false, true, and 0 gives true at
// once. The timer is then -1 and would not match again by counting down, so a step that stays in
// its state must set it anew.
bool states::countDown(BattleControler& control) {
    return control.stateTimer-- == 0;
}
