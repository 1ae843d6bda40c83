#pragma once

#include "script/format/BattleParams.h"

class HistoryActor;
enum class Side : int8_t;

/// What deploying from a scene and from a preset army file share.
namespace script {

/// The level of the battle's enemies and friends, before their own offsets.
int scriptLevel();
/// The grade that its level gives, or `forced` where the edition lets scripts choose.
void chooseJobGrade(HistoryActor& actor, int forced);
/// Stands it on its starting cell, ready to act. A negative facing is down.
void takePosition(HistoryActor& actor, Side side, int x, int y, int facing);

/// Deploys both of the computer's sides from that preset army file. Of the table only the job grades count.
void DispatchEnemyAddFriend(int file, const params::DispatchEnemy& table);

/// The slots of `HistoryActor::SetDefaultGood`.
constexpr int kDefaultWeapon = 1, kDefaultCoat = 2, kDefaultAssist = 4;
/// Where an item is chosen by number: 0 is the default one, this none, and items follow.
constexpr int kNoItemChoice = 1;

}  // namespace script
