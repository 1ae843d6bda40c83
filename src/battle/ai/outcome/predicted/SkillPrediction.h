#pragma once

#include "battle/ai/outcome/predicted/Prediction.h"

namespace outcome {

/// What one skill is expected to do to one general.
class SkillPrediction : Prediction {
public:
    SkillPrediction(HistoryActor& caster, HistoryActor& affected, const SkillAttr& cast, ActionGain& action);

    ActionSingleGain compute();

private:
    /// One general's abilities, as its terrain and the other general leave them.
    struct Terms {
        int64_t attack = 0, intelligence = 0, defence = 0, burst = 0, fortune = 0;
    };

    // Power
    void measureAbilities();
    int32_t abilityDifference() const;
    int64_t flatBonus();
    void computePower();
    void applyReinforcement();
    void settleSign();
    /// The sum of the listed effects of one type, each with its number for this skill's type.
    int sumForSkillType(const NumberList& seids, Effect type) const;

    // Kinds
    void setHpChange();
    void applyKind();
    void applyHealingKind();
    void applyPlacingKind();
    void applyBattleKind();
    void payWithMoney();
    void burnMp();
    void winOverEnemy();
    void summon();
    void strikeDesperately();
    void applyExtraEffects();

    // Chances and finish
    void wakeFromComa();
    void applyJobMatchup();
    void applyWeatherBlock();
    float scaledHitChance() const;
    int hitModifiers() const;
    void computeChances();
    void helpAlly();

    const SkillAttr& skill_;
    Terms own_, theirs_;
    int64_t power_ = 0;  ///< signed at the end: negative is damage
    int32_t reinforcement_ = 0;
};

}  // namespace outcome
