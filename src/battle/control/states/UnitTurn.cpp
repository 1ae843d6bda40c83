/*
 * Runs a unit's turn tick by tick, from picking the unit to starting its action. chooseUnit
 * branches on the acting side; for a computer's unit it plans with control.ai and then clicks the
 * screen as a player would. The plan in ai.curGain and the unit in history->cur_actor carry over
 * between ticks: moveRegionShown clicks the planned cell, moveUnit picks between menu, target and
 * end of turn, and chooseTarget and clickTarget lead to the click on the target. stateTimer paces
 * these steps, so a change of state has to leave it at the right value.
 */
#include "app/Chess.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/control/sequence/Rules.h"
#include "battle/control/states/Presentation.h"
#include "battle/control/states/States.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "data/ModConst.h"

namespace {

constexpr int kPause = BattleControler::kComputerPause;

/// The computer plays by touching the screen, so its units pass through the same states and checks as the player's.
void click(BattleControler& control, DPoint cell) {
    // Turns a cell into a screen position by taking off the scroll of the view: with a kCellSize
    // of 48, cell 5 and view_x 100 give 140. Without a screen there is no click, and the unit
    // waits where it is.
    if (control.screen)
        control.screen->autopointClicked(cell.x * kCellSize - history->view_x, cell.y * kCellSize - history->view_y);
}

void pickUp(BattleControler& control, const HistoryActor& general) {
    history->CheckPosActor(&general);
    click(control, field::cellOf(&general));
}

// A plan can exist without targets; it is then a plain move.
bool hasTargets(const BattleAI& ai) {
    return ai.curGain && !ai.curGain->gains.empty();
}

// kNoMove means there is no plan at all, which is different from move 0, a move that
// playComputerUnit still weighs.
int chosenMove(const BattleAI& ai) {
    return ai.curGain ? ai.curGain->moveIndex : kNoMove;
}

/// The computer plays the general, or one of its effects picks the target for the player.
bool targetIsAutomatic(const BattleControler& control) {
    const HistoryActor* general = history->cur_actor;
    // The effect counts only together with a plan, because the later steps read their target from
    // curGain.
    return BattleControler::auto_run == 1 || (general && general->effects.seid439Value != 0 && control.ai.curGain);
}

void dropSelection(BattleControler& control) {
    control.selectedSkill = nullptr;
    control.selectedGood = nullptr;
    BattleActor::clearMoveList();
}

// For a unit that was picked up but has nobody to act on. Unlike pass, it starts the events and
// leaves cur_actor set.
void endTurnWithoutAction(BattleControler& control) {
    control.SetActionfinish();
    control.ai.moveAttackCount = 0;
    dropSelection(control);
    control.startEvents();
}

// Skips a unit that was never picked up, without starting events. cur_actor has to become null,
// since chooseFriend asks for the next friend only when it is.
void pass(BattleControler& control) {
    control.SetActionfinish();
    BattleActor::clearMoveList();
    history->cur_actor = nullptr;
}

void plan(BattleAI& ai, HistoryActor& general) {
    ai.GenerateMoveList(&general);
    ai.GenerateMostGain();
}

void playComputerUnit(BattleControler& control, HistoryActor& general, Side side) {
    BattleAI& ai = control.ai;
    if (modConst->EDITION_BESIEGE != 0) {
        ai.attackMode = kBesiegeAttack;
        general.turn.besiegeMark = 1;
    }
    plan(ai, general);
    control.selectedSkill = ai.curGain ? ai.curGain->skill : nullptr;
    // An enemy whose best plan is move 0 without a target is passed over at once. A friend with
    // the same plan is still picked up, and moveRegionShown ends its turn.
    const bool staysIdle = side == Side::Enemy && chosenMove(ai) == 0 && !hasTargets(ai);
    if (chosenMove(ai) == kNoMove || staysIdle) return pass(control);
    pickUp(control, general);
}

bool enemiesLive() {
    return history->getBattleEnemyNum() + history->getBattleAssistNum() > 0;
}

void chooseFriend(BattleControler& control) {
    BattleControler::auto_run = 1;
    // A friend already under way is kept; chooseEnemy instead asks for the next enemy on each
    // call.
    if (!history->cur_actor) history->cur_actor = history->getNextActiveFriend();
    if (history->cur_actor) return playComputerUnit(control, *history->cur_actor, Side::Friend);

    control.ai.attackMode = 0;
    if (control.ai.actor) control.ai.actor->turn.besiegeMark = 0;
    if (enemiesLive()) control.RoundStartEnemy();
    control.enter(BattleState::EnemyRoundStart, 0);
}

void chooseEnemy(BattleControler& control) {
    BattleControler::auto_run = 1;
    history->cur_actor = history->getNextActiveEnemy();
    if (history->cur_actor) {
        playComputerUnit(control, *history->cur_actor, Side::Enemy);
    } else {
        control.ai.attackMode = 0;
        // No enemy is left to act, so the round is flagged as over before the events start.
        control.roundOver = 1;
        dropSelection(control);
        control.startEvents();
    }
    control.enemyPhaseBegun = true;
}

void playOwnUnit(BattleControler& control) {
    // A reference to the pointer, so the assignments below change history->cur_actor itself.
    HistoryActor*& general = history->cur_actor;
    if (!general || general->turn.actionFinished) general = history->getNextActiveOwn();
    // The computer has no use for a move after the action.
    if (general && general->turn.moveStage != 0) {
        // The unit has acted and could still move. It is marked as done before the next one is
        // asked for, and its leftover move is cleared.
        sequence::markActed(*general);
        general->turn.moveStage = general->turn.movedDistance = 0;
        general = history->getNextActiveOwn();
    }
    if (!general) return;

    plan(control.ai, *general);
    if (chosenMove(control.ai) != kNoMove || hasTargets(control.ai)) return pickUp(control, *general);
    pass(control);
    dropSelection(control);
}

void startFriendPhase(BattleControler& control) {
    control.RoundStartFriend();
    control.GenerateRoundEffect(Side::Friend);
}

/// True when the slot was written.
bool save(int slot, bool evenWhileBusy) {
    const bool saved = (evenWhileBusy || !history->save_busy) && history->SaveHistory(slot);
    // The replay and the automatic history are written even if the save was skipped or failed; the
    // result speaks for the save alone.
    replay.saveScriptWithHis(slot);
    history->SaveSDAutoHistory();
    return saved;
}

void centreOnLeader() {
    for (const HistoryActor* general : history->battle_own)
        if (!field::isHidden(general) && sequence::isAlive(general)) return history->CenterActor(general);
}

/// Once each time that control comes back to the player.
void handBack(BattleControler& control) {
    if (save(SaveSlot::Auto, false)) replay.keepFirstSave(SaveSlot::Auto);
    control.stateTimer = 0;

    const bool hasShop = history->var(Var::BattleShopMode) != 0;
    // The autosave above happens on each return of control, the rest once a round. With
    // battle_counter at 3 in round 4 the code goes on and stores 4, so a second return in round 4
    // stops here.
    if (history->battle_counter == history->GetCurRound() || (!hasShop && !modConst->START_SAVE)) return;
    history->battle_counter = history->GetCurRound();
    if (hasShop) history->OpenBattleFacelift();
    if (modConst->START_SAVE) save(SaveSlot::PerRound, hasShop);
    if (!hasShop && !presentation::stageGuideShows(control.screen)) centreOnLeader();
}

void chooseOwn(BattleControler& control) {
    constexpr int kMayBeWaived = 1;
    // Auto-play ends when nobody is left to fight. This comes before automatic is read, so this
    // same tick already treats the phase as the player's.
    if (BattleControler::isTrustee && !enemiesLive()) {
        BattleControler::isTrustee = qvData->trusteeMode = 0;
        presentation::showMenuBar(control.screen, false);
        history->GetTerrainSuitEffect(0);
    }
    const bool automatic = BattleControler::isTrustee != 0;
    BattleControler::auto_run = BattleControler::isTrustee;
    // Plays before the counts below: if this passes the last active unit, the friends' phase
    // starts in the same tick.
    if (automatic) playOwnUnit(control);

    if (history->getBattleOwnNum() == 0) return startFriendPhase(control);
    // The player is asked once, and phaseEndAsked keeps the question from returning on the
    // following ticks. Auto-play goes on without asking.
    if (history->getActiveOwnNum() == 0 && (automatic || !control.phaseEndAsked)) {
        if (automatic)
            startFriendPhase(control);
        else if (control.screen)
            control.screen->nextRound(kMayBeWaived);
        control.phaseEndAsked = 1;
        return;
    }
    if (!automatic && control.stateTimer == 1) handBack(control);
}

void offerTutorial(BattleControler& control) {
    if (control.battleGuideShown || history->guide_flag != 0 || modConst->GUIDE_ON == 0) return;
    if (history->game_scene != 0 || history->GetCurRound() != history->battle_flag_a + 1) return;
    // Set even when auto-play keeps the tutorial closed, so it does not pop up later in the round.
    control.battleGuideShown = true;
    if (qvData->trusteeMode == 0) presentation::openTutorial(control.screen);
}

bool wasAmbushed(const HistoryActor* walker) {
    // Under fog, a unit whose action is already finished when its walk ends was stopped on the
    // way.
    return walker && history->var(Var::FogOfWar) == 1 && walker->turn.actionFinished;
}

void finishPlayerMove(BattleControler& control, HistoryActor& general) {
    if (wasAmbushed(&general)) {
        replay.saveScript();
        control.state = BattleState::ChooseUnit;
        return;
    }
    // Two kinds of skill end with the walk and need no menu. finishMovingSkill does its work
    // inside the condition, so it must not be called twice: the first call clears selectedSkill.
    if (control.selectedSkill && control.selectedSkill->seid == SkillKind::SecondMove) {
        control.state = BattleState::ChooseUnit;
        sequence::markActed(general);
        control.ai.freeCrossing = false;
        control.selectedSkill = nullptr;
    } else if (states::finishMovingSkill(control)) {
        control.state = BattleState::ChooseUnit;
    } else {
        general.turn.choosingAction = 1;
        history->updateGoodEffect();
        control.chess->open<SelectActionScreen>(&control);
    }
    const int terrainSuits = modConst->OPEN_WEATHER_TERRAIN_SUIT_EFFECT;
    if (terrainSuits != 0 && terrainSuits != 2 && history->inBattle()) general.UpdataGoodEffect(1);
}

}  // namespace

void states::chooseUnit(BattleControler& control) {
    presentation::setMenuBarWaiting(control.screen, true);
    if (modConst->NOT_REFRESH_ALLTIME != 1) history->updateGoodEffect();
    offerTutorial(control);
    ++BattleActor::normal_frame;
    switch (history->getCurActionSide()) {
        case Side::Own: return chooseOwn(control);
        case Side::Friend: return chooseFriend(control);
        case Side::Enemy: return chooseEnemy(control);
        case Side::None: return;
    }
}

void states::moveRegionShown(BattleControler& control) {
    ++BattleActor::normal_frame;
    HistoryActor* general = history->cur_actor;
    if (general) general->turn.choosingAction = 0;
    if (BattleControler::auto_run != 1 || !general || !control.ai.curGain) return;

    // The pause runs at double speed.
    const DPoint destination = control.ai.curGain->actCell;
    // The first tick finds the full pause and falls through to the check below. Later ticks lower
    // the timer here and again in countDown, until the click on the destination.
    if (control.stateTimer-- != kPause) {
        if (countDown(control)) click(control, destination);
        return;
    }
    // A unit already on its cell needs no walk and goes straight to its target or ends its turn.
    if (field::cellOf(general) != destination) return;
    if (hasTargets(control.ai)) {
        control.state = BattleState::ChooseTarget;
    } else {
        endTurnWithoutAction(control);
        control.ai.freeCrossing = false;
    }
    // At 0, countDown answers true on the next tick, so chooseTarget does not wait.
    control.stateTimer = 0;
}

void states::moveUnit(BattleControler& control) {
    if (!countDown(control)) return;
    if (!targetIsAutomatic(control)) {
        control.state = BattleState::ActionMenu;
        // Under guideLock the state becomes ActionMenu, but no menu is opened here.
        if (!control.ai.guideLock && history->cur_actor) finishPlayerMove(control, *history->cur_actor);
    } else if (hasTargets(control.ai) && !wasAmbushed(history->cur_actor)) {
        control.enter(BattleState::ChooseTarget, kPause);
    } else {
        endTurnWithoutAction(control);
        replay.saveScript();
    }
}

bool states::finishMovingSkill(BattleControler& control) {
    const int kind = control.selectedSkill ? control.selectedSkill->seid : 0;
    if (kind != SkillKind::StraightPush && kind != SkillKind::PiercingLine) return false;
    if (HistoryActor* general = history->cur_actor) {
        general->turn.choosingAction = 0;
        // A straight push uses up the action; a piercing line leaves actionFinished as it was.
        if (kind == SkillKind::StraightPush) general->turn.actionFinished = 1;
    }
    control.ai.freeCrossing = false;
    control.selectedSkill = nullptr;
    return true;
}

void states::chooseTarget(BattleControler& control) {
    ++BattleActor::normal_frame;
    // countDown comes after the first test, so the timer stands still while a player picks the
    // target by hand.
    if (targetIsAutomatic(control) && countDown(control) && hasTargets(control.ai))
        control.enter(BattleState::ClickTarget, kPause);
}

void states::clickTarget(BattleControler& control) {
    if (!targetIsAutomatic(control) || !countDown(control) || !control.ai.curGain) return;
    if (const HistoryActor* target = control.ai.curGain->firstTarget()) click(control, field::cellOf(target));
}

void states::directAttackWait(BattleControler& control) {
    if (countDown(control)) control.showDirectAttackView();
}

void states::aiMoveWait(BattleControler& control) {
    if (countDown(control)) control.enter(BattleState::AiActionWait, kPause);
}

void states::aiActionWait(BattleControler& control) {
    ++BattleActor::normal_frame;
    if (!countDown(control)) return;
    // The walk up to the next target goes into the record before the attack.
    replay.saveScript();
    control.state = BattleState::RunAction;
    control.scriptHandler.GenerateScriptListFromAI(control.ai);
}
