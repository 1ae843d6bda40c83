#pragma once

#include <string>
#include <vector>

#include "script/Command.h"
#include "script/format/BattleParams.h"

class HistoryActor;

/// Changes the hit points, magic points, experience, ability steps and states of generals, and shows each change.
/// It takes its generals one after another and gives each of them seven ticks.
class ScriptChangeActorState : public Command<ScriptCode::ChangeActorState, params::ChangeActorState> {
public:
    /// `stateKind`
    enum Kind : int16_t {
        kNoKind = -2,
        kPointsOnly = -1,
        kAttack,
        kIntelligence,
        kDefence,
        kBurst,
        kFortune,
        kMovement,
        kPoints,
    };
    /// `stateMode`. With the two kinds for points, kSet sets them and kRaise restores them.
    enum Mode : int16_t { kNoMode = -1, kLower, kSet, kRaise };
    /// `stateFlags`
    enum Flag : int16_t {
        kNoFlags = -1,
        kParalysis = 0x0002,
        kSpellSeal = 0x0004,
        kConfusion = 0x0008,
        kPoison = 0x0010,
        kAnimationOnly = 0x0020,
        kBlindness = 0x0040,
        kClear = 0x0080,  ///< the other bits are cleared instead of set
        kComa = 0x0100,
        kHealingReversal = 0x0400,
        kBuff21 = 0x0800,
        kNoHealing = 0x1000,
        kBuff23 = 0x2000,
    };

    ScriptChangeActorState() = default;
    /// Takes all the hit points, past every life-saving effect.
    ScriptChangeActorState(int16_t general, bool kills, const std::string& reason);
    /// Sets or clears states.
    ScriptChangeActorState(int16_t general, int16_t flags);
    /// Lowers or raises an ability step.
    ScriptChangeActorState(int16_t general, int kind, int mode);
    /// A hit in battle; a negative loss is a gain. The experience of the two items is only shown.
    ScriptChangeActorState(int16_t general, int64_t hpLost, int mpLost, int16_t exp, int16_t armourExp,
                           int16_t weaponExp, int16_t flags);

    int HandleScript() override;
    /// Follows its record with what the life-saving rules made of its lethal blows.
    void saveScript(DMemoryWriter* writer) override;

    bool kill = false;

private:
    void onDecoded() override;
    void markStateLevel();
    void selectGenerals();
    void getActorList();
    /// These answer whether the tick took time. One that did not is followed by the next in the same call.
    bool runPhase(int phase, HistoryActor& general);
    bool showHit(HistoryActor& general);
    bool changeValues(HistoryActor& general);
    bool showState(int phase, HistoryActor& general);
    void prepareLosses(HistoryActor& general);
    void changeHp(HistoryActor& general);
    void changeMp(HistoryActor& general);
    void applyStates(HistoryActor& general) const;

    std::vector<HistoryActor*> actorList;
    /// Whom a lethal blow of this run left at 1 HP. The rules count rounds and uses that a replay does not follow.
    std::vector<const HistoryActor*> keptStanding;
    std::size_t actorPos = 0;
    int64_t workHpLoss = 0;
    int workMpLoss = 0;
};
