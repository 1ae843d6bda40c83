/*
 * Moves generals over the map and takes moves back. A walk stores the starting cell, sets
 * BattleActor::move_index, starts the animation and adds its cost to the distance moved;
 * CancelMoveActor reverses this from the same stored values. That only works while the index and
 * the move list still describe that walk. A direct attack picks a path by itself and then walks it
 * in the same way.
 */
#include "app/ChessApplication.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "battle/ViewState.h"
#include "battle/control/action/ActionRules.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "script/Script.h"
#include "ui/battle/HeroBattleController.h"

namespace {

/// The value of OPEN_WEATHER_TERRAIN_SUIT_EFFECT under which terrain effects don't follow a move.
constexpr int kWeatherEffectsOnly = 2;

/// Gives the ticks that the move takes.
int startMove(const HistoryActor* general, int index, ViewState::Value how) {
    // The index is set even when there is no view to animate, because the cost of the path and the
    // lists of targets are worked out from it. Without a view the move takes 0 ticks.
    BattleActor::move_index = index;
    BattleActor* view = general ? BattleControler::getBattleActor(general->actorId) : nullptr;
    return view ? view->setState(how) : 0;
}

/// What the chosen path takes from a general who may split its movement.
int splitMoveCost(const HistoryActor& general) {
    // Gives 0 without the effect or for an index outside the list, and treats a negative cost as
    // 0, so the distance never shrinks by walking.
    const int index = BattleActor::move_index;
    if (general.effects.seid521Id == 0 || index < 0 || index >= std::ssize(BattleActor::moveList)) return 0;
    return std::max(BattleActor::moveList[index].cost, 0);
}

void rememberStart(BattleControler& controller, const HistoryActor& general) {
    controller.moveStartX = general.x;
    controller.moveStartY = general.y;
}

void returnToStart(const BattleControler& controller, HistoryActor& general) {
    general.x = static_cast<uint16_t>(controller.moveStartX);
    general.y = static_cast<uint16_t>(controller.moveStartY);
}

void startWalk(BattleControler& controller, int index) {
    HistoryActor& general = *history->cur_actor;
    // Index 0 is the cell where the general already stands, so choosing it doesn't count as having
    // moved.
    if (index != 0) general.turn.moved = 1;
    // Has to happen before the move starts, as this is the cell that a cancelled move returns to.
    rememberStart(controller, general);
    controller.stateTimer = startMove(&general, index, ViewState::Walking);
    // Reads move_index, so it must follow startMove. A path of cost 3 takes the distance from 0 to
    // 3, and cancelling takes it back to 0.
    general.turn.movedDistance += splitMoveCost(general);
}

}  // namespace

void BattleControler::ShowMoveRegion() {
    state = BattleState::MoveRegionShown;
    // The computer's move list was made when its unit was chosen.
    if (auto_run)
        stateTimer = kComputerPause;
    else
        ai.GenerateMoveList(history->cur_actor);
}

// Leaving the region of a second move also puts the general back on the remembered cell and drops
// the skill. In other cases only the list and the state change.
void BattleControler::CancelMoveRegion() {
    state = BattleState::ChooseUnit;
    BattleActor::clearMoveList();
    if (!action::isOfKind(selectedSkill, SkillKind::SecondMove)) return;
    if (history->cur_actor) returnToStart(*this, *history->cur_actor);
    selectedSkill = nullptr;
}

void BattleControler::MoveActor(int index) {
    state = BattleState::MoveUnit;
    startWalk(*this, index);
}

// Moves the target of the current action instead of the acting general, so neither the starting
// cell nor the turn marks are touched. With no target the state is entered with 0 ticks.
void BattleControler::MoveOppoActor(int index) {
    enter(BattleState::MoveUnit,
          startMove(ai.curGain ? ai.curGain->firstTarget() : nullptr, index, ViewState::Walking));
}

// A push is no walk: the starting cell is remembered, but the general isn't marked as moved and no
// distance is added.
void BattleControler::AssaultActor(int index) {
    rememberStart(*this, *history->cur_actor);
    enter(BattleState::MoveUnit, startMove(history->cur_actor, index, ViewState::Pushed));
}

void BattleControler::CancelMoveActor() {
    HistoryActor& general = *history->cur_actor;
    general.turn.moved = 0;
    returnToStart(*this, general);
    state = BattleState::MoveRegionShown;
    // Or an action from the old cell would put the undone walk into the record.
    replay.setScriptToSave(nullptr);

    // The general is back on the old land, so the effects are worked out anew, but only in battle,
    // for the player's own control, and under rules where terrain effects follow a move.
    const int terrainRule = modConst->OPEN_WEATHER_TERRAIN_SUIT_EFFECT;
    if (terrainRule != 0 && terrainRule != kWeatherEffectsOnly && history->inBattle() && !auto_run)
        general.UpdataGoodEffect(1);
    // Takes off exactly what startWalk added, so move_index must still point to the undone path.
    general.turn.movedDistance -= splitMoveCost(general);
    ClearGain();
}

void BattleControler::goDirectAttack() {
    // A repeated call while the attack is pending would start a second walk and add its cost
    // again.
    if (state == BattleState::DirectAttackWait) return;
    state = BattleState::DirectAttackWait;
    moveToNearestAttackablePosition();
}

void BattleControler::moveToNearestAttackablePosition() {
    HistoryActor* attacker = history->cur_actor;
    const auto& paths = BattleActor::moveList;
    // The first fitting path wins, so the order of the move list decides which cell is taken. The
    // general's own cell fits too if the target is within reach from there.
    const auto path = std::ranges::find_if(paths, [attacker](const MovePath& entry) {
        return !field::takenByOther(attacker, entry.cell) &&
               history->inAttackArea(attacker, history->target_actor, entry.cell.x, entry.cell.y);
    });
    // Comrades may stand on every cell that is in reach of the target.
    if (path == paths.end())
        state = BattleState::MoveRegionShown;
    else
        startWalk(*this, static_cast<int>(path - paths.begin()));
}

void BattleControler::showDirectAttackView() {
    // The outcome is worked out before the panel gets hold of the AI that carries it.
    ai.getRealGain();
    HeroBattleController* panel = HeroBattleController::getInstance();
    panel->setBattleController(this);
    panel->setBattleAI(&ai);
    panel->addParent(ChessApplication::getInstance()->getSceneBySelf());
    panel->show(true);
}

void BattleControler::doAttack() {
    ActorDoAction();
}

// Backing out of the attack also undoes the walk that led up to it.
void BattleControler::cancelAttack() {
    CancelMoveActor();
}
