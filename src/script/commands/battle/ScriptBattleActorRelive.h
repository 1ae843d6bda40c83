#pragma once

#include "script/Command.h"
#include "script/format/BattleParams.h"

class HistoryActor;

/// Brings a fallen general back onto a cell, or summons one in the image of another.
class ScriptBattleActorRelive : public Command<ScriptCode::BattleActorRelive, params::BattleActorRelive> {
public:
    ScriptBattleActorRelive() = default;
    ScriptBattleActorRelive(int general, int atColumn, int atRow);
    ScriptBattleActorRelive(int general, int newLevel, int atColumn, int atRow);
    /// A summon. The general's number counts from 1; with `rounds` of 0 or less it stays for good.
    ScriptBattleActorRelive(HistoryActor* caller, int summonedNumber1, int atColumn, int atRow, int newLevel,
                            int percent, int mirror, int rounds);

    int HandleScript() override;
    void AddTowerActor();

    HistoryActor* summoner = nullptr;
    int summonPercent = 0;
    int mirrorMode = 0;  ///< 1: the unit also copies the summoner's real abilities
    int countDown = 0;

private:
    /// The `selectMode` of a revival that an action caused.
    static constexpr int16_t kByAction = -1;

    void recallSummoner();
};
