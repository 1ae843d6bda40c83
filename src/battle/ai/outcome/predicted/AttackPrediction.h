#pragma once

#include "battle/ai/outcome/predicted/Prediction.h"

class BattleActor;

namespace outcome {

/// What one normal attack is expected to do to one general.
class AttackPrediction : Prediction {
public:
    AttackPrediction(HistoryActor& attacker, HistoryActor& defender, ActionGain& action);

    ActionSingleGain compute(bool shown);

private:
    // Damage
    void measureAbilities();
    int jobPercent();
    int landPercent(Effect type) const;
    void dealBaseDamage();
    void addSituationDamage();
    void addFlatDamage();
    void applyDistanceCuts();
    void inflictWeakness();
    void drainMp();
    void applyDoom();
    void showWithMarks();
    /// The chance of a double strike, and what its second blow would take.
    void showSecondBlow(BattleActor& unit);

    // Chances
    void computeHitChance();
    int hitModifiers() const;
    void drawStates();
    void drawLevelDrops();
    void drawRandomState();
    void drawRandomLevelDrops();
    void inflictState(int stateCode);
    void dropLevel(int abilityIndex);

    const int mainJobType_;
    int64_t attack_ = 0, defence_ = 0;
    int64_t attackerBurst_ = 0, defenderBurst_ = 0;
};

}  // namespace outcome
