/*
 * Turns button presses into changes of the shared `history` and calls to the screen controllers,
 * keeping no state of its own between calls. The trip to the challenge hall is the longest path:
 * the story is saved in a slot numbered by its scene, the stage is cleared, the hall's script is
 * loaded and its screen opened. The way back finds that slot through ChallengeReturnScene, so the
 * variable has to survive until the save has been read. On both ways the saving or reading comes
 * before the stage is cleared, so that a failure leaves the player where he is.
 */
#include "screens/classic/menu/MenuActions.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/CommonFunc.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/sortie/DispatchController_yv.h"
#include "script/ScriptConfigOwnForce.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/save/CheckedSave.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"

namespace menu {
namespace {

// The value of CHALLENGE_GQ_START in a game without a hall. Being negative, it is also refused by
// `leaveStoryFor`, so `enterChallengeHall` then returns false before it saves anything.
constexpr int kNoChallengeHall = -1;
constexpr int kAskedFromMenu = 3;

// Saving and loading share one controller, so the type is set at each opening, before the list is
// shown.
void openSlots(StoreLoadController::StoreLoadType type) {
    StoreLoadController::getInstance()->setType(type);
    StoreLoadController::getInstance()->show(true);
}

/// Clears the stage now, so that the old scene's removal leaves the next one's data alone.
void clearStage() {
    history->InitSceneData();
    history->screen_state = 0;
    history->screen_removed_flag = true;
}

}  // namespace

// The number is cast unchecked: a row with type 4 gives a value equal to none of the enumerators,
// so a switch over the result needs a default.
StageType currentStageType() {
    const GKInfoAttr* stage = qvData->dicGk.find(history->game_scene);
    return stage ? static_cast<StageType>(stage->type) : StageType::Unknown;
}

bool savingLocked() {
    return history->save_switch == 1;
}

bool refusesSaving() {
    if (!savingLocked()) return false;
    GlobalPrompt::showGlobalPrompt(LL("jinzhicundang"));
    return true;
}

void openSaveList() {
    if (refusesSaving()) return;
    openSlots(StoreLoadController::SAVE);
}

void openLoadList() {
    openSlots(StoreLoadController::LOAD);
}

void sendWholeArmy() {
    if (RedeScreen* hub = RedeScreen::find(); hub && history->inStory())
        hub->state = RedeScreen::State::BattleRequested;
    // The list is built anew, so that no general of an earlier battle stays in it.
    history->battle_own.clear();
    // The record goes up for every general of the army, before the own-force command has taken its
    // share.
    for (HistoryActor* general : history->armyActors()) {
        ++general->missionRecord11;
        history->battle_own.add(general);
    }
    // Nobody chose: the battle's own-force command takes from the army as many as it allows.
    ScriptConfigOwnForce::chosen = {};
    history->CalcBaseLevel();
    if (modConst->SPECIAL_CALC_GOOD_LEVEL == 1 && history->var(Var::ScaleItemLevels) > 0)
        history->SpecialCalcBaseLevel();
}

void openSortieScreen() {
    DispatchController_yv* sortie = DispatchController_yv::getInstance();
    sortie->addParent(mainScene());
    // The controller gets the boss's id and list before it is shown; for other kinds of battle
    // neither is touched.
    if (history->battle_mode == BattleKind::WorldBoss) {
        sortie->setBOSSID(history->world_boss_id);
        sortie->setBOSSInfo(history->world_boss_id_list);
    }
    sortie->show(true);
}

void startSortie() {
    // Done before the choice, since both ways of going out need it.
    BattleControler::refreshOwnDicSkinGoods();
    if (modConst->EDITION_DIRECT_SORTIE)
        sendWholeArmy();
    else
        openSortieScreen();
    Chess::getInstance()->menuBarReshow = false;
}

// Both variables are set before the save is written, and the old values are held only to undo this
// on failure. From scene 12 the save goes to slot ChallengeReturn + 12, and ChallengeReturnScene
// becomes 12.
bool keepStoryForReturn(std::optional<int> analyticsTag) {
    const int wasInChallenge = std::exchange(history->var(Var::InChallenge), 1);
    const int oldReturn = std::exchange(history->var(Var::ChallengeReturnScene), history->game_scene);
    if (analyticsTag) CommonFunc::challengeEvent("challenge_before_battle", *analyticsTag);
    if (!history->SaveHistory(SaveSlot::ChallengeReturn + history->game_scene)) {
        history->var(Var::InChallenge) = wasInChallenge;
        history->var(Var::ChallengeReturnScene) = oldReturn;
        GlobalPrompt::showGlobalPrompt(LL("menu_story_not_saved"));
        return false;
    }
    return true;
}

bool leaveStoryFor(int scene, ScriptHandler& script, std::optional<int> analyticsTag) {
    // The order matters: a negative scene returns at once, with no save, no changed variable and
    // no message.
    if (scene < 0 || !keepStoryForReturn(analyticsTag)) return false;
    // Clearing comes before the new scene is set and its script loaded, so that it can't wipe what
    // the script puts in place.
    clearStage();
    history->game_scene = scene;
    script.LoadRFile(scene);
    return true;
}

bool enterChallengeHall(ScriptHandler& script, int analyticsTag) {
    if (!leaveStoryFor(modConst->CHALLENGE_GQ_START, script, analyticsTag)) return false;
    Chess* chess = Chess::getInstance();
    // Looked up before the hall opens, because the hall is a RedeScreen too and a later lookup by
    // id could find the new screen. Either may be null, as when no battle is open.
    const std::array oldScreens{chess->getScreenByID(ScreenId::Rede), chess->getScreenByID(ScreenId::Battle)};
    chess->open<RedeScreen>();
    KQDa::onEvent("Challenge", {{"p0", std::to_string(history->game_scene)}});
    for (Screen* old : oldScreens)
        if (old) chess->removeScreen(old, false);
    return true;
}

bool leaveChallengeHall(std::optional<int> analyticsTag) {
    // The slot number is worked out while the variable still holds the scene: 12 gives
    // ChallengeReturn + 12, the slot that `keepStoryForReturn` wrote.
    auto story = CheckedSave::fromSlot(SaveSlot::ChallengeReturn + history->var(Var::ChallengeReturnScene));
    if (!story) {
        GlobalPrompt::showGlobalPrompt(LL("menu_story_not_loaded"));
        return false;
    }
    Chess* chess = Chess::getInstance();
    clearStage();
    chess->battleMode = true;
    if (analyticsTag) CommonFunc::challengeEvent("challenge_after_battle", *analyticsTag);
    story->restore();
    // This has to follow the restore, because the save was made with InChallenge already 1. Left
    // so, `isChallengeClosed` would go on answering true in the story.
    for (Var spent : {Var::ChallengeReturnScene, Var::MenuReturnScene, Var::InChallenge}) history->var(spent) = 0;
    // The kind of battle is no part of the save: a world boss's battle left unfought would have the camp's bar open
    // its sortie again, on the camp's own scene.
    history->battle_mode = BattleKind::None;

    Screen* hall = chess->getScreenByID(ScreenId::Rede);
    chess->open<RedeScreen>();
    if (hall) chess->removeScreen(hall, false);
    MenuBarController_yv::getInstance()->addParent(mainScene());
    MenuBarController_yv::getInstance()->setViewVisible(true);
    return true;
}

bool isChallengeClosed() {
    return modConst->CHALLENGE_GQ_START == kNoChallengeHall || history->var(Var::InChallenge) == 1;
}

void askToEndRound() {
    // With no battle open the cast gives null and the press does nothing.
    if (auto* battle = dynamic_cast<BattleScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Battle)))
        battle->nextRound(kAskedFromMenu);
}

void setAutoPlay(bool on) {
    // The two flags are written together so that they agree; the terrain effect gets the opposite
    // value.
    BattleControler::isTrustee = qvData->trusteeMode = on ? 1 : 0;
    history->GetTerrainSuitEffect(on ? 0 : 1);
}

std::string winConditionText() {
    std::string text = fmt::format("{}\n\n{}\n", history->scene_text, LL("dantiao"));
    for (const DuelPair& duel : history->duels)
        text += fmt::format("{} VS {}\n", qvData->dicHero[duel.first].getActorName(),
                            qvData->dicHero[duel.second].getActorName());
    // Without duels the heading is followed by the word under "wu" instead of a list of pairs.
    return history->duels.empty() ? text + LL("wu") : text;
}

void askToLeaveGame(std::function<void()> onConfirm) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        LL("shifoutuichuyouxi"),
        [onConfirm = std::move(onConfirm)](ComformScreenController::EventType answer) {
            // The action lives in the callback until the player answers; any answer but CONFIRM
            // leaves it unrun.
            if (answer == ComformScreenController::CONFIRM) onConfirm();
        },
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

void reportSceneEvent(const std::string& what) {
    // In a story scene "btn_save" goes out as "r_scene_btn_save". Outside story and battle nothing
    // is sent.
    if (history->inStory() || history->inBattle())
        StatConfig::getInstance()->onEvent((history->inStory() ? "r_scene_" : "s_scene_") + what);
}

}  // namespace menu
