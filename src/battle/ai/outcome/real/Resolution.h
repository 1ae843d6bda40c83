#pragma once

#include <vector>

#include "battle/ai/BattleAI.h"
#include "battle/ai/outcome/Rules.h"

namespace outcome {

/// Turns the predicted `curGain` into what really happens. It lives for one action; Resolution.cpp gives the order of
/// the steps, and the other files of this folder the steps of one topic each.
class Resolution {
public:
    explicit Resolution(BattleAI& battleAi);

    void run();

private:
    using Hit = ActionSingleGain;
    using Step = void (Resolution::*)(Hit&);

    /// When type 450 compares the generals, as WEIYA_WUSHI_YUANLIHUDUN counts.
    enum class ComparisonTime { WithEachHit = 0, AfterKills = 1, AfterHits = 2 };

    // ---- Resolution.cpp
    void resolveHit(Hit& hit);
    void applyAttackerBonuses(Hit& hit);
    void applyProtections(Hit& hit);
    void applyAnswers(Hit& hit);
    void close();
    void applyKillRewards();
    void applyLateProtections();
    void account();
    /// Runs a step for every outcome that has a general, also for those that the step adds.
    void forEachHit(Step step);
    Hit& addDamage(HistoryActor& victim, int64_t hpChange);
    bool hurtsWithoutItem(const Hit& hit) const { return !gain.item && hit.hpChange < 0; }
    bool hurtsByAttack(const Hit& hit) const { return gain.isNormalAttack() && hit.hpChange < 0; }
    /// The general whose turn it is, who need not be the one striking.
    HistoryActor& currentGeneral() const { return history->cur_actor ? *history->cur_actor : actor; }

    // ---- Opening.cpp
    void commitHeldChanges(Hit& hit);
    void redirectToGuard(Hit& hit);
    void queueDeadWords(Hit& hit);
    void grantFurtherActions();
    void grantMoveAfterAction();
    void decideDeadlyBlow();
    void stealAbilities(Hit& hit);

    // ---- SkillActions.cpp
    void recordSkillUse();
    /// True when the skill has ended the action.
    bool carryOutSkillKind();
    bool carryOutBattleSkill();
    void placeElement();
    void allowSecondMove();
    void pullTarget();
    void stealItem();
    void giveSkillEffects(Hit& hit);
    void giveSkillEffectsIfWeaker(Hit& hit);
    void linkTargets();
    void paySkillMoney(Hit& hit);
    void capSkillPercent(Hit& hit);
    void capSkillDamage(Hit& hit);

    // ---- Rolls.cpp
    void scaleByAttackKind(Hit& hit);
    void scaleDoubleStrike(Hit& hit);
    void addChainBonus(Hit& hit);
    void guardAgainst(Hit& hit);
    void applyDeadlyBlow(Hit& hit);
    void jitterHp(Hit& hit);
    void capHealing(Hit& hit);
    void jitterMp(Hit& hit);
    void limitMp(Hit& hit);
    void rollToHit(Hit& hit);
    void countHit(Hit& hit);
    void rollEffects(Hit& hit);
    void dispelAndCleanse(Hit& hit);
    void closeActorChanges();
    void awardExperience();

    // ---- Modifiers.cpp
    void wearCharm(Hit& hit);
    /// Adds one of the charm's numbers to the stack of a general who is under it but has not turned yet.
    void deepenCharm(int numberIndex, bool unlessImmune);
    void addDeadlyBonus(Hit& hit);
    void scaleByCastType(Hit& hit);
    void recordActingPair(Hit& hit);
    void applySkillFactors(Hit& hit);
    void applyWeaponFormula(Hit& hit);
    void addPushBonuses(Hit& hit);
    void rollInstantKill(Hit& hit);
    void rollCriticalMultiplier(Hit& hit);
    void addHpRatioBonuses(Hit& hit);
    void addDistanceBonus(Hit& hit);
    void addOwnStateBonuses(Hit& hit);
    void addGeneralBonus(Hit& hit);
    void addAuraBonus(Hit& hit);
    void addTargetStateBonus(Hit& hit);
    void addPercentOfHpDamage(Hit& hit);
    void compareAbilities(Hit& hit, ComparisonTime now);
    void applyMpEffects(Hit& hit);
    void collectMoney(Hit& hit);
    void applyStackFactors(Hit& hit);

    // ---- Protections.cpp
    void cutChargeDamage(Hit& hit);
    void applyWeakness(Hit& hit);
    void capPerHit(Hit& hit);
    void takeDamageFromMp(Hit& hit);
    void shareDamage(Hit& hit);
    void applyProtectiveArea(Hit& hit);
    bool moneyShieldPays(const Hit& hit) const;
    void payWithMoneyShield(Hit& hit);
    void applyDoom(Hit& hit);
    void reduceDamage(Hit& hit);
    void applySkillImmunity(Hit& hit);
    void resistDamage(Hit& hit);
    void applyHpFloor(Hit& hit);
    void applyLastStand(Hit& hit);
    void markExecution(Hit& hit);
    void resistWeaponKind(Hit& hit);
    void applyBattleValueGap(Hit& hit);
    void capDamage(Hit& hit);
    void dropOverkill(Hit& hit);

    // ---- Answers.cpp
    void reflectDamage(Hit& hit);
    void answerWithStates(Hit& hit);
    void bounceChanges(Hit& hit);
    void countAttackTaken(Hit& hit);
    void wearEquipment(Hit& hit);
    void requestSuperCounter(Hit& hit);

    // ---- Aftermath.cpp
    void drainOverkill(Hit& hit);
    void recordTraining();
    void transferAbilities(Hit& hit);
    void splashOverkill(Hit& hit);
    void regainOnKill(Hit& hit);
    void addKillStacks(Hit& hit);
    void addCountedKillStacks(Hit& hit);
    void addArmyKillStacks(Hit& hit);
    void handleDeath(Hit& hit);
    void blastAround(const HistoryActor& fallen, const NumberList& blast);
    void passToLinked(Hit& hit);
    void swearRevenge(Hit& hit);
    void drainFromOpponents(Hit& hit);
    void scoreDamage(Hit& hit);
    void burst(Hit& hit);

    BattleAI& ai;
    ActionGain& gain;
    HistoryActor& actor;
    const SkillAttr* const skill;

    // Of the outcome in hand
    int jitter_ = 0;
    bool shieldEmptiedMp_ = false;

    // Of the whole action
    int32_t reflected_ = 0;
    bool answeredWithStates_ = false;
    bool bounceTried_ = false;
    std::vector<const HistoryActor*> dead_;
};

/// The general's undying effect has not been spent, so a lethal blow will not fell it.
inline bool isUndying(const HistoryActor& general) {
    return general.effects.seid445Value >= 0 && general.lasting.seid445First == general.effects.seid445Value;
}

inline bool isLethal(const ActionSingleGain& hit) {
    return hit.general->GetCurHp() + hit.hpChange <= 0;
}

/// By how many percent points one ability passes the threshold against the other's; at least 0.
int ratioAbove(int own, int other, int thresholdPercent);

}  // namespace outcome

/// How often, and how much in all, the thief has stolen with this effect.
int getTotalSize(const StolenSeidParam& theft, const HistoryActor* thief);
int getTotalV(const StolenSeidParam& theft, const HistoryActor* thief);
/// How much of the ability the victim has to lose.
int canStolenValue(const StolenSeidParam& theft, HistoryActor* victim, HistoryActor* thief);
