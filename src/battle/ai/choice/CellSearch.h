#pragma once

#include <optional>
#include <vector>

#include "battle/ai/BattleAI.h"
#include "battle/ai/Field.h"

/// Finds the best action of the AI's `actor` from one cell after another, for the length of one decision. It works out
/// the usable skills once and builds every candidate in the same record.
class CellSearch {
public:
    explicit CellSearch(BattleAI& battleAi) : ai(battleAi), actor(battleAi.actor) {}

    // Each takes an entry of the move list. The result, with `kNoMove` for no action, lasts until the next search.
    ActionGain& anyAction(int moveIndex);
    ActionGain& normalAttack(int moveIndex);
    ActionGain& castOnSelf(int moveIndex);

private:
    /// False when the general cannot stand there.
    bool start(int moveIndex);
    void offerCasts(SkillAttr* skill);
    void offerCastsInRange(SkillAttr* skill, const HitType& range);
    void offerWholeSideCast(SkillAttr* skill);
    void offerAttacks();
    void offerCast(SkillAttr* skill, DPoint at);
    void offer();
    void rateLand();

    BattleAI& ai;
    HistoryActor* actor;
    field::Standstill standstill;
    std::optional<std::vector<SkillAttr*>> skills;
    int index = 0;
    DPoint cell;
    ActionGain best, candidate;
};
