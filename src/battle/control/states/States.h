#pragma once

class BattleControler;

/// One tick of each of the battle controller's states. The action state is `ActionSequence`.
namespace states {

// ---- A unit's turn
void chooseUnit(BattleControler& control);
void moveRegionShown(BattleControler& control);
void moveUnit(BattleControler& control);
void chooseTarget(BattleControler& control);
void clickTarget(BattleControler& control);
void directAttackWait(BattleControler& control);
void aiMoveWait(BattleControler& control);
void aiActionWait(BattleControler& control);

// ---- Between turns
void runEvents(BattleControler& control);
void removeDead(BattleControler& control);

// ---- Phases and rounds
void ownRoundStart(BattleControler& control);
void enemyRoundStart(BattleControler& control);
void roundStateScripts(BattleControler& control);
void roundStateEvents(BattleControler& control);

// ---- The battle's two ends
void openingScript(BattleControler& control);
void openingCountdown(BattleControler& control);
void victory(BattleControler& control);
void afterVictory(BattleControler& control);
void leaveBattle(BattleControler& control);
/// A won battle, whatever its kind, is kept in the autosave as the player goes on with it, its goods in the bag, once
/// the game stands where it goes on: the story after the stage, or the story that a challenge kept. A game closed then
/// without a hand save loads after the battle; the autosave of its last turn would take it back into a battle whose
/// win the service has paid once and pays no more.
void keepTheWin();

// ---- Shared by several states

/// Lowers the state's timer, and answers true on the one tick that finds it at 0.
bool countDown(BattleControler& control);
/// Finishes the selected skill if it is a charge or a piercing line, and answers whether it was.
bool finishMovingSkill(BattleControler& control);
/// Ages everything that lasts for rounds, and starts the next round.
void endRound(BattleControler& control);

}  // namespace states
