#include <initializer_list>
#include <optional>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Sounds.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/control/states/Presentation.h"
#include "battle/control/states/States.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "net/CommonFunc.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/account/cloud/ReplayUploadController.h"
#include "ui/events/BigMapController.h"

namespace {

constexpr int kBigMapMusic = 20;

/// The ways back from a challenge, as they are reported.
enum class Route { WorldBoss = 1, Challenge, ChallengeWithoutMenu, MenuChallenge, Leaving, Decisive };

/// Loads the game that was put aside for the challenge, and clears the variables that remembered it.
void loadKeptScene(Route route, Var keptScene, std::initializer_list<Var> spent) {
    history->InitSceneData();
    if (route != Route::Leaving) history->screen_state = 0;
    history->screen_removed_flag = true;
    if (route != Route::Decisive) CommonFunc::challengeEvent("challenge_after_battle", static_cast<int>(route));
    history->LoadHistory(SaveSlot::ChallengeReturn + history->var(keptScene));
    // The story is kept as the boss's battle is entered, so it remembers that battle: the bar would take it for a boss
    // still to be fought and open the story's own sortie over the boss's screen.
    if (history->battle_mode == BattleKind::WorldBoss) history->battle_mode = BattleKind::None;
    Chess::getInstance()->battleMode = true;
    for (Var variable : spent) history->var(variable) = 0;
}

void returnToKeptScene(Route route) {
    if (route == Route::Decisive || route == Route::MenuChallenge)
        loadKeptScene(route, Var::MenuReturnScene, {Var::MenuReturnScene});
    else
        loadKeptScene(route, Var::ChallengeReturnScene,
                      {Var::ChallengeReturnScene, Var::MenuReturnScene, Var::InChallenge});

    Chess* chess = Chess::getInstance();
    chess->open<RedeScreen>();
    if (Screen* battle = chess->getScreenByID(ScreenId::Battle)) chess->removeScreen(battle, false);
    MenuBarController_yv* menuBar = MenuBarController_yv::getInstance();
    menuBar->addParent(ChessApplication::getInstance()->getSceneBySelf());
    menuBar->setViewVisible(true);
    states::keepTheWin();
}

std::optional<Route> routeFromChallenge() {
    if (modConst->DAJUEZHAN == 1 && history->battle_mode == BattleKind::Decisive) return Route::Decisive;
    if (modConst->RETURN_CHALLENGE == 0) return Route::Challenge;
    if (modConst->RETURN_CHALLENGE != 1) return std::nullopt;
    return history->var(Var::MenuReturnScene) > 0 ? Route::MenuChallenge : Route::ChallengeWithoutMenu;
}

// The dialog outlives the battle screen.
void answerReplayDialog(const std::string& answer) {
    if (answer == ReplayUploadController::kSave) {
        menu::openSaveList();
    } else if (answer == ReplayUploadController::kContinue) {
        ReplayUploadController::getInstance()->show(false, {});
        history->save_busy = false;
        if (history->battle_mode == BattleKind::WorldBoss) returnToKeptScene(Route::WorldBoss);
    }
    history->battle_mode = BattleKind::None;
}

bool bigMapFollows() {
    return modConst->START_BIG_MAP >= 0 && history->game_scene >= modConst->START_BIG_MAP &&
           qvData->dicGk[history->game_scene].enter_from_bigmap == 1;
}

bool storyFollows() {
    const bool inHallModule = gameHallConst && gameHallConst->moduleInGames;
    return !inHallModule || funConst->PackageName == settings::get(settings::kPavrudPackage);
}

}  // namespace

void states::afterVictory(BattleControler& control) {
    std::optional<Route> route;
    if (!qvData->playerToken.empty()) {
        presentation::showMenuBar(control.screen, false);
        if (control.resultPending) return;

        const int inChallenge = history->var(Var::InChallenge);
        route = inChallenge == 1 ? routeFromChallenge() : std::nullopt;
        if (inChallenge == 0) ReplayUploadController::getInstance()->show(true, answerReplayDialog);
        // The battle's leaving state will not run once its screen is off the stack.
        if (route) {
            presentation::removeOverlays();
            returnToKeptScene(*route);
        }

        if (history->save_busy) ReplayUploadController::getInstance()->hideCunDang();
        if (replay.mode == BattleReplay::Mode::Playing) return replay.loadAutoHis();
        if (history->battle_mode == BattleKind::WorldBoss) presentation::removeOverlays();
        history->battle_mode = BattleKind::None;
    } else if (history->var(Var::InChallenge) == 0 && replay.mode != BattleReplay::Mode::Playing) {
        // Without the service's login, as without a service at all, the victory asks whether to save before going on,
        // as every run asks; it offers no upload, which needs the service.
        ReplayUploadController::getInstance()->show(true, answerReplayDialog);
        if (history->save_busy) ReplayUploadController::getInstance()->hideCunDang();
    }
    replay.mode = BattleReplay::Mode::Off;
    control.state = BattleState::LeaveBattle;
    // A story that a challenge kept is kept in the autosave once it is loaded again.
    if (!route && history->var(Var::ChallengeReturnScene) == 0) states::keepTheWin();
}

void states::leaveBattle(BattleControler& control) {
    history->releaseMapImages();
    presentation::removeOverlays();
    if (control.screen) {
        control.screen->resetWindow();
        control.chess->removeScreen(control.screen, false);
    }
    if (history->var(Var::ChallengeReturnScene) != 0) {
        loadKeptScene(Route::Leaving, Var::ChallengeReturnScene, {Var::ChallengeReturnScene});
        states::keepTheWin();
    }

    if (bigMapFollows()) {
        ChessStopMp3();
        ChessPlayMp3(kBigMapMusic);
        BigMapController::getInstance()->addParent(ChessApplication::getInstance()->getSceneBySelf());
        BigMapController::getInstance()->show(true);
    } else if (storyFollows()) {
        control.chess->open<RedeScreen>();
    }
}
