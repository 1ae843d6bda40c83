/*
 * Drives a battle guide as a state machine over guideStep. updateSteps compares the battle's state
 * with the one that the current step waits for; on a match, reach moves one step on, and the case
 * then points at a target or lets the guide speak. Steps without a case of their own are left
 * through touchRichLabel once the dialogue box is gone. The cells to point at come from the best
 * action that the battle AI finds, and endSteps takes the guide off the map.
 */
#include "app/Chess.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/ViewState.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/view/MapView.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "data/ChessData.h"
#include "graphics/controls/DImageButton.h"
#include "script/commands/battle/ScriptHideBattleActor.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/battle/GuideController.h"

void GuideController::updateSteps() {
    HistoryActor* lead = history->battle_own.get(0);
    if (!lead) return endSteps();
    // The strike ends with the lead's finished action, whatever pose it holds, so this comes
    // before the check of the pose.
    if (guideStep == kStrike) {
        if (!lead->turn.actionFinished) return;
        guideView->clearObjects();
        ++guideStep;
        return talk(7);
    }
    if (lead->actionPose != ViewState::Standing) return;

    const BattleAI& ai = battleScreen->controler.ai;
    switch (guideStep) {
        case kStart:
            if (reach(BattleState::ChooseUnit)) pointAtCell({lead->x, lead->y});
            break;
        case kPickGeneral:
            if (reach(BattleState::MoveRegionShown)) talk(2);
            break;
        case kFindMove:
            // When no action is found, findBestAction has already ended the guide, so the case
            // just leaves.
            if (!reach(BattleState::MoveRegionShown) || !findBestAction()) break;
            lockBattle(true);
            pointAtCell(ai.curGain->actCell);
            talk(3);
            break;
        case kMove:
            if (reach(BattleState::ActionMenu)) talk(4);
            break;
        case kFindTarget:
            if (!reach(BattleState::ActionMenu) || !findBestAction()) break;
            pointAtCell(ai.curGain->targetCell);
            talk(5);
            break;
        case kOpenMenu:
            if (reach(BattleState::ActionMenu)) openActionMenu();
            break;
        case kPickAttack:
            if (reach(BattleState::ChooseTarget)) talk(6);
            break;
        case kAim:
            if (!reach(BattleState::ChooseTarget) || !findBestAction()) break;
            lockBattle(true);
            pointAtCell(ai.curGain->targetCell);
            break;
        default:
            // The dialogue box can close by itself.
            if (!guideView->isTalking()) touchRichLabel();
    }
}

// Changes nothing until the awaited state is there. On a match it clears the old pointers and
// advances guideStep, so callers draw the new pointer after this call, or it would be cleared as
// well.
bool GuideController::reach(BattleState state) {
    if (battleScreen->controler.state != state) return false;
    guideView->clearObjects();
    ++guideStep;
    return true;
}

// Lets the AI work out the current actor's moves and keep the one with the most gain in curGain,
// where the callers read its cells. True only when that action has a first target; otherwise the
// guide is over on return.
bool GuideController::findBestAction() {
    BattleControler& battle = battleScreen->controler;
    if (history->cur_actor) {
        battle.ai.GenerateMoveList(history->cur_actor);
        battle.ai.GenerateMostGain();
        if (battle.ai.curGain && battle.ai.curGain->firstTarget()) return true;
    }
    // The lock has kept the menu shut, and the player needs it now.
    if (battle.state == BattleState::ActionMenu) Chess::getInstance()->open<SelectActionScreen>(&battle);
    // Set before endSteps, which at one of the telling steps would only skip the talk and carry
    // on.
    guideStep = kDone;
    endSteps();
    return false;
}

void GuideController::openActionMenu() {
    constexpr int kButtonSide = 58;
    lockBattle(false);
    const auto& best = battleScreen->controler.ai.curGain;
    const bool attacks = best && best->firstTarget() && !best->skill;
    const auto* menu = Chess::getInstance()->open<SelectActionScreen>(&battleScreen->controler);
    // Without a plain attack to show, the tap area shrinks to a square in the old area's corner of
    // smallest x and largest y: if that area ends at y 196, the square starts at 196 - 58 = 138.
    if (!attacks) return pointAt({targetRect.minX(), targetRect.maxY() - kButtonSide, kButtonSide, kButtonSide});
    // A tap beside the button would close the menu.
    const DImageButton* attack = menu->buttonFor(ActionChoice::Attack);
    // A button 40 high gives an area 40 high; one of 70 is cut to 58.
    const int height = attack ? std::min(attack->rect.height, kButtonSide) : kButtonSide;
    pointAt(GuideVeil::sceneAreaOf(
        {std::max(menu->attackTargetX, 0), std::max(menu->attackTargetY, 0), kButtonSide, height}));
}

void GuideController::pointAtCell(DPoint cell) {
    // The map scrolls first, because the cell's place on the screen changes with it.
    history->CenterPos(cell.x, cell.y);
    pointAt(areaOfCell(cell));
}

// Keeps the area in targetRect, which openActionMenu reads later. The arrow goes to the side with
// more room: on a screen 960 wide, an area from x 500 to 558 ends past 480, so its arrow stands on
// the left, at 500 - 58 = 442.
void GuideController::pointAt(const engine::Rect& area) {
    targetRect = area;
    if (area.maxX() > mapview::screen().width / 2)
        addArrow("Guide/arrow2.png", {area.minX() - area.size.width, area.maxY()}, {10, -10});
    else
        addArrow("Guide/arrow1.png", {area.maxX(), area.maxY()}, {-10, -10});
    guideView->cutHole(area);
}

// The number counts from 1, so talk(7) reads guideTalk[6].
void GuideController::talk(int number) {
    constexpr int kTalkPlace = 4;
    guideView->addTalkLabel(qvData->guideTalk[number - 1], BattleScreen::kTalk, qvData->guide_actor_id, kTalkPlace,
                            battleScreen);
}

void GuideController::touchRichLabel() {
    if (++guideStep == kDone && guideType == GuideView::kFirstBattle) endSteps();
}

void GuideController::endSteps() {
    guideView->dismissTalk();
    // Only the talk is skipped here; the hole stays, as the battle waits for a tap in it.
    if (guideStep == kTellMove || guideStep == kTellArrival || guideStep == kTellTarget) {
        ++guideStep;
        return;
    }
    // A recording gets the same removal as a command, so that the guide's figure also leaves the
    // map in the replay.
    if (replay.isRecording()) replay.saveScript(std::make_unique<ScriptHideBattleActor>(qvData->guide_actor_id));
    if (BattleActor* guide = BattleControler::getBattleActor(qvData->guide_actor_id))
        guide->setState(ViewState::Sinking);
    finish();
    guideView->clearObjects();
}
