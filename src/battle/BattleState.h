#pragma once

#include <cstdint>

/// What the battle controller does on each tick.
enum class BattleState : int32_t {
    RunEvents = 0,           ///< runs the scene's event list; every turn and phase passes through here
    ChooseUnit = 1,          ///< picks the next computer unit, or waits for the player
    MoveRegionShown = 2,     ///< waits for a touch on a reachable cell
    MoveUnit = 3,            ///< the unit walks
    ActionMenu = 4,          ///< the action menu is open
    RunAction = 5,           ///< plays an action and everything that it sets off
    RemoveDead = 6,          ///< takes fallen generals off the map, one at a time
    ChooseTarget = 7,        ///< waits for a touch on a target
    ClickTarget = 8,         ///< the computer is about to touch its target
    OpeningScript = 9,       ///< runs the scene's opening list
    OpeningCountdown = 10,   ///< shows the title, makes the unit views and enters the battle
    Victory = 11,            ///< runs the victory list, then settles the battle
    Defeat = 12,             ///< idle: the fight-again dialog decides
    OwnRoundStart = 13,      ///< starts the player's phase
    EnemyRoundStart = 14,    ///< starts the enemy's phase
    RoundStateScripts = 15,  ///< shows the side's state changes and queues its phase effects
    RoundStateEvents = 16,   ///< shows what its healers do
    Duel = 17,               ///< idle: the duel screen drives the script
    LeaveBattle = 18,        ///< removes the battle screen and opens the next one
    AfterVictory = 19,       ///< waits for the reward
    DirectAttackWait = 20,   ///< the unit walks up for a direct attack
    AiMoveWait = 21,         ///< the unit walks up for a formation-breaking attack
    AiActionWait = 22,       ///< the pause before that attack
};
