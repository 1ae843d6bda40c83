#pragma once

#include <cstdint>
#include <vector>

#include "battle/BattleControler.h"

/// One tick of the action state. It plays the current command list and, when that has ended, takes the most urgent of
/// the follow-ups that the AI has armed. A follow-up may arm further ones; the action closes when none is left.
class ActionSequence {
public:
    explicit ActionSequence(BattleControler& owner) : control(owner), ai(owner.ai) {}

    void tick();

private:
    using IntMap = BattleAI::IntMap;

    // ---- The frame
    void takeFollowUp();
    void stopAtOnce();
    void close();
    bool queueAfterActionSkills();
    bool queueAfterActionEffect();
    void returnToEvents();
    bool guideHolds() const;

    // ---- Shared by the follow-ups
    HistoryActor* firstTarget() const { return ai.curGain ? ai.curGain->firstTarget() : nullptr; }
    void show();
    /// Resolves and shows a normal attack on the cell of `target`.
    void strike(HistoryActor& striker, const HistoryActor& target, int attackType);
    /// Resolves and shows a cast at the cell of `target`.
    void cast(SkillAttr& skill, HistoryActor& caster, const HistoryActor& target, int castType);
    /// Replaces the gain by an attack that is not resolved.
    void aimAttack(const HistoryActor& from, const HistoryActor& target);
    void aimSkill(SkillAttr& skill, HistoryActor& caster, DPoint cell);
    void takeChainBonus(const HistoryActor& striker);
    void inviteCounter(const HistoryActor& striker);
    void markDoubleStrike(const HistoryActor& striker);

    // ---- Further strikes and pushes
    void repeatAttack();
    void reactAfterSkill();
    void besiege();
    HistoryActor* landedTarget() const;
    void burstPush();
    void dragPush();
    void chargePush();
    void longChargePush();
    void breakThrough();
    void returnAfterHit(HistoryActor* general);

    // ---- Counter attacks and the answers to them
    void counterAttack();
    void strikeBack(HistoryActor& counterer, HistoryActor& victim);
    void armCounterPushes(HistoryActor& counterer, HistoryActor& victim);
    void reflectCounter(HistoryActor& counterer, const HistoryActor& victim);
    void armCounterHelpers(HistoryActor& counterer, const HistoryActor& victim);
    void armCounterSkill(HistoryActor& caster);
    bool rollSecondStrike() const;
    void riposte();
    void secondStrike(int32_t& flag, HistoryActor* target);

    // ---- Pursuits and help from others
    void pursue();
    void moveAndAttack();
    void pursueAfterKill();
    void supportAttack();
    void supportCounter();
    void supportSkill();
    void jointStrike(JointAction& joint);
    void turnOnAlly();
    void sweepAttack();
    void breakFormation();
    void retarget();

    // ---- Further casts
    void castTriggered(std::vector<int32_t>& queue, HistoryActor* caster);
    void castPhaseSkill();
    void chainSkill();
    void followUpSkill();
    void repeatCast();
    void castOnEnemies(SkillAttr& skill, HistoryActor& caster, DPoint cell);
    void jointCast(JointAction& joint, bool answersCounter);
    void sweepCast();

    // ---- Queued special effects
    void fireMapEffects();
    void takeQueuedEffect();
    void dropQueuedEffect(HistoryActor* general, int kind);
    void pushAway(HistoryActor& general, const std::vector<int32_t>& values);
    void banish(HistoryActor& general, const std::vector<int32_t>& values);
    void spreadBrand(HistoryActor& general);
    void curseOpponents(HistoryActor& general, const std::vector<int32_t>& values);
    void callBack(HistoryActor& general, const std::vector<int32_t>& values);
    void startCarrierGain(HistoryActor& general);

    BattleControler& control;
    BattleAI& ai;
};
