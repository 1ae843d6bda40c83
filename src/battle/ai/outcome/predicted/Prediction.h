#pragma once

#include "battle/ai/outcome/Rules.h"

class BattleActor;

namespace outcome {

/// The terrain of one cell.
struct Ground {
    explicit Ground(DPoint cell);

    /// Effects name land by its type or by its id + 1.
    bool isNamed(int landCode) const { return landCode == land.type || landCode == id + 1; }
    bool matches(int landCode) const { return landCode == kAnyLand || isNamed(landCode); }
    /// The fighting strength of the general's job here, in tenths.
    uint8_t factorOf(const HistoryActor& general) const { return qvData->dicJobTerrain[general.jobId][id]; }
    /// A terrain percentage, raised by the general's own terrain values.
    int raisedFor(const HistoryActor& general, int percent) const;
    /// What the general takes off its opponent's terrain percentage here.
    int reductionBy(const HistoryActor& general) const;

    int id;
    const LandformAttr& land;
};

/// What the predictions of a normal attack and of a skill have in common. The two generals count as engaged while it
/// lives, and are left as they were.
class Prediction {
public:
    Prediction(const Prediction&) = delete;
    Prediction& operator=(const Prediction&) = delete;

protected:
    Prediction(HistoryActor& acting, HistoryActor& affected, ActionGain& action, SourceKind::Value kind);
    ~Prediction();

    int64_t ownAbility(int index) { return actor.getRealAbility(index, true, &target); }
    int64_t targetAbility(int index) { return target.getRealAbility(index, true, &actor); }

    /// 90 between equals, less against a better opponent.
    static int64_t baseHitChance(int64_t own, int64_t other);
    /// How far the actor has come, or will, to act; 0 outside a move.
    int movedDistance() const;
    /// Types 498 and 499: the percentages of those effects that name one of the job types.
    int jobDamageSum(const HistoryActor& holder, const ActorEffects::Ids& seids, const NumberList& jobTypes) const;
    /// The actor's bonus against the target's job, less the target's defence against such bonuses.
    int jobDamageBonus();
    /// The target's cut goes by its own job types.
    int jobDamageCut() const;
    /// The sum of percentages of the general's values, each with its cap.
    static int64_t abilityShares(const ActorEffects::PairMap& shares, HistoryActor& general);
    int64_t boostedFlatDamage(int64_t flat) const;
    int flatDistanceDamage() const;
    /// In percent of the damage.
    int movementBonus() const;
    int hitBonusAgainstStates() const;

    void applyNeighbourConditions();
    void applySurroundBonus();
    void applyContinuousAttack();
    void cutByCells(int cells, int percentPerCell, int cap);
    void drainHp(int percent);
    /// Puts the numbers on the target's unit view and returns that; null when it has none.
    BattleActor* show() const;

    HistoryActor& actor;
    HistoryActor& target;
    ActionGain& gain;
    const Ground actGround, targetGround;
    ActionSingleGain result;
    int64_t& hp = result.hpChange;

private:
    struct Engagement {
        explicit Engagement(const HistoryActor& general);
        void restore(HistoryActor& general) const;

        AbilityValues cuts;
        int8_t applied;
    };

    void addDamage(int form, int amount);

    const SourceKind::Value kind_;
    const Engagement actorBefore_, targetBefore_;
};

}  // namespace outcome
