#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "battle/ai/ActionGain.h"
#include "battle/ai/AiCodes.h"
#include "battle/ai/DeadWords.h"
#include "battle/ai/MovePath.h"
#include "state/BoundedList.h"

class HistoryActor;

/// Orders cells by x, then y.
struct CellOrder {
    bool operator()(DPoint a, DPoint b) const { return std::pair(a.x, a.y) < std::pair(b.x, b.y); }
};
using CellSet = std::set<DPoint, CellOrder>;

/// Orders generals by id.
struct GeneralOrder {
    bool operator()(const HistoryActor* a, const HistoryActor* b) const;
};

/// Generals who join in against one target. They take their turns from the last to the first.
struct JointAction {
    int32_t targetId = 0;
    std::vector<int32_t> helperIds;  ///< those still to act
};

/// Whether a general on the move may enter a cell.
enum class MoveAttr { Blocked = 0, Stops = 1, Passable = 2 };

/// For a general with shock move, which knows no zone of control and no fog. A negative side is blocked by nobody.
MoveAttr GetShockMoveAttr(int x, int y, int side, short job);

/// Works out where a general can go, what it can do there, what the computer does, and what an action really does. It
/// also holds the follow-ups that an action arms and the controller plays. Other names of a member stand in brackets.
class BattleAI {
public:
    using IntMap = std::map<int32_t, int32_t>;
    using GainPtr = std::unique_ptr<ActionGain>;

    // ---- Reachable cells
    /// Fills `BattleActor::moveList`, `movePoints` and `attackPoints`, and makes the general the `actor`.
    void GenerateMoveList(HistoryActor* general);
    MoveAttr GetMoveAttr(int x, int y, short job);
    void addToAttackPoints(DPoint cell, HistoryActor* general);
    void clearMoveAndAttackPoints();
    /// The cells that can be attacked but not reached.
    CellSet getAttackAreaToShow() const;
    CellSet getAttackPointSet() const { return attackPoints; }

    // ---- Candidates. A null attacker means `actor`; `show` puts the predicted numbers on the unit views.
    GainPtr GetAttackGain(int actX, int actY, int targetX, int targetY, HistoryActor* attacker, bool show);
    GainPtr GetSkillGain(SkillAttr* skill, int actX, int actY, int targetX, int targetY);
    /// Each refills `gainList` with what `actor` can do from that entry of the move list.
    void GenerateAttackGainList(int moveIndex);
    void GenerateSkillGainList(SkillAttr* skill, int moveIndex);
    void GenerateGoodGainList(GoodAttr* item, int moveIndex);
    void ClearGain() { curGain.reset(); }
    /// Also clears the gain marks of the unit views.
    void ClearGainList();
    /// Skill types below this work only on the lands listed for them.
    static int getLandLimitCount();

    // ---- Follow-ups of `curGain`
    void GenerateAttackType();
    void GenerateSkillType(SkillAttr* skill);
    /// Each makes `curGain` from the general's own cell and resolves it.
    void GenerateGain_AttackType(HistoryActor* general, int targetX, int targetY, int type);
    void GenerateGain_SkillType(SkillAttr* skill, HistoryActor* general, int targetX, int targetY, int type);
    int getAttackType() const { return attackType & 0xff; }
    /// The chance in percent of a double strike or a deadly blow, from the two generals' abilities.
    static int CalculateProbability(int own, int other);
    /// The all-or-nothing form: 100 or 0.
    static int CalculateProbability(int own, int other, int thresholdPercent);
    /// The chance in percent that the attacker's attack on the target strikes a second blow (a double strike).
    static int doubleStrikeChance(HistoryActor* attacker, HistoryActor* target);

    // ---- The computer's choice for `actor`, left in `curGain`. The move list must be the actor's.
    void GenerateMostGain();
    /// Formation breaking (po zhen): the best normal attack on a general whose id is not a key of `excluded`.
    void GeneratePoZhenAttackMostGain(const IntMap& excluded);
    /// The entry of the move list from which the way to the cell is cheapest.
    int GenerateMostNearPos(int x, int y);
    /// Turns `curGain` into a move towards the nearest opponent.
    void GenerateMostNearPos();
    /// The best action from one entry of the move list: of all, of the normal attacks, of the casts on itself.
    GainPtr GeneratePointMostGain(int moveIndex);
    GainPtr GeneratePointMostNormalAttackGain(int moveIndex);
    GainPtr GeneratePointMostGainOnlyAddHp(int moveIndex);

    // ---- Weighing. A better candidate is moved into `best`; the candidate loses its outcomes either way.
    void UpdateMostGain(ActionGain* best, ActionGain* candidate, int moveIndex);
    void UpdateMostGain_new(ActionGain* best, ActionGain* candidate, int moveIndex);
    void NewUpdateMostGain(ActionGain* best, ActionGain* candidate, int moveIndex);
    void GetTotalGainEffectValue(ActionGain* gain);
    float GetMostGainSkillEffectValue(ActionGain* gain);
    double CaculateActionGainValue(ActionGain* gain);
    static double CaculateActionSingalGainValue(ActionSingleGain* outcome, double counterPenalty);
    static double CaculateStateEffectValue(ActionSingleGain* outcome);
    static double CaculateHistoryActorValue(HistoryActor* general);
    /// The smallest squared distance to a general of one of the three side lists, at most 1000.
    static int CaculateNearestActorDistanceBySide(int x, int y, const BoundedList<HistoryActor*>* list);
    int CaculateNearestOpposedActorDistanceByActionGain(const ActionGain* gain) const;

    // ---- The real outcome, in outcome/
    /// Rolls and resolves `curGain` in place, and arms the follow-ups.
    void GenerateRealGain();
    /// Fills `previewDamage` and `previewCounterDamage` for a direct attack.
    void getRealGain();
    /// Shows on the general's unit view what its counter would do to the AI's `actor`, whom it would answer.
    void previewCounter(HistoryActor& counterer);
    bool IsDeadlyAttack();
    void GenerateMultiRoundAttack();
    void BounceAbnormalAttack(ActionGain* gain, HistoryActor* attacker, ActionSingleGain* outcome);
    void handleSingleContinuousAttackTime(ActionSingleGain* outcome);
    void handleSingleResistDamage(ActionSingleGain* outcome);
    void handleHistoryActorRevenge(HistoryActor* general, int abilityCode, int amount, int maxTimes, int kind);
    /// Moves the main target onto the cell if that is free.
    bool checkpoint(unsigned short x, unsigned short y);
    void AddInterimSeid(HistoryActor* general, SkillAttr* skill);
    /// Writes the experience that the resolved `curGain` earns into it.
    void upDateExp();

    // ---- The action
    HistoryActor* actor = nullptr;  ///< whose moves and actions are worked out (currentActor)
    GainPtr curGain;                ///< the action chosen or last resolved (gain, currentGain, best gain)
    std::vector<GainPtr> gainList;  ///< the candidates
    int32_t attackType = AttackType::Normal;
    int32_t skillType = CastType::Normal;
    int32_t skillFactorArmed = 0, skillBoostArmed = 0;  ///< the caster's effects 134 and 500 apply
    int32_t chainBonus = 0;                             ///< percent added to a follow-up strike (attackEffectOverride)
    int32_t reflectPending = 0;                         ///< some target has reflected damage
    CellSet movePoints;                                 ///< every cell on a path of the move list
    CellSet attackPoints;                               ///< every cell that can be attacked from one of those
    bool freeCrossing = false;  ///< the player picks the cell of a special move: every step costs 1
    bool guideLock = false;     ///< the tutorial drives the battle, so no menu opens (no-menu flag)

    // ---- The exchange shown before a direct attack
    bool previewMode = false;          ///< no deadly blow is rolled (predicting)
    int32_t previewDamage = 0;         ///< (predictedDamage)
    int32_t previewCounterDamage = 0;  ///< (predictedCounterDamage)

    // ---- Further strikes
    int32_t doubleAttack = 0;         ///< (pendingRepeatAttack)
    int32_t preemptiveSwap = 0;       ///< the target strikes first (repeatByAiActor)
    int32_t preemptiveSwapRound = 0;  ///< set with it; 2 once a chain attack has answered (chainRoleSwap)
    int32_t attackMode = 0;           ///< 0, or `kBesiegeAttack` and counting down (pendingChainAttack, AI mode word)
    int32_t bonusAttacks = 0;         ///< attack choices left after a skill of kind 71 (retargetCount)
    int32_t pendingReaction = 0;      ///< a normal attack follows a skill of kind 121 (refresh mark)
    int32_t attackAfterSkill = 0;     ///< kind 130: 1 the target is to strike an ally, 2 it does (pendingAllyReaction)
    int32_t killChasePending = 0;     ///< type 439: move and attack after a kill (pendingMoveAttack)
    int32_t moveAttackCount = 0;      ///< times that was done
    int32_t killRepeatPending = 0;    ///< types 29, 108: strike again after a kill (pendingItemPursuit)
    int32_t extraAttackCount = 0;     ///< times that was done in this action (itemPursuitCount)
    int32_t attackAroundPending = 0;  ///< type 109: strike another opponent in reach (pendingPursuit)
    int32_t chainAttackCount = 0;     ///< times that was done in this action (the controller's count of pursuits)
    HistoryActor* attackAroundTarget = nullptr;  ///< whom it passes over (lastPursuitTarget)
    int32_t pursuitTarget = 0;                   ///< id + 1 of whom the sweep attack passes over (pendingSweepAttack)
    int32_t sweepAttackNext = 0;                 ///< the sweep's next cell (the pursuitCount beside `pursuitTarget`)
    HistoryActor* aroundAttacker = nullptr;      ///< type 548: strikes everybody around it
    int32_t aroundCursor = 0;                    ///< the next cell of that area

    // ---- Answers
    int32_t counterStrikeBack = 0;                   ///< the attacker answers the counter (pendingRiposte)
    HistoryActor* counterStrikeBackActor = nullptr;  ///< (riposteStriker)
    HistoryActor* riposteTarget = nullptr;
    int32_t pendingRiposteRepeat = 0, pendingCounterRepeat = 0;  ///< second strikes of a riposte and a counter
    int32_t superCounterTarget = 0;  ///< id + 1 of who answers with a super counter (superCounter)
    int32_t skillBackPending = 0;    ///< the target answers with a skill (pendingSkillBack)
    int32_t autoSkill = 0;           ///< row of the target's automatic skill; 0 none (pendingAutoSkill)

    // ---- Pushes. The three charge marks are -1 when the test failed and 1 when it passed.
    int32_t chargePushState = 0;   ///< (pendingCharge, chargeMarkA)
    int32_t chargePushPlain = 0;   ///< (pendingChargeAlt, chargeMarkB)
    int32_t assaultDone = 0;       ///< the long charge (pendingChargeTotal)
    int32_t assaultCells = 0;      ///< how far it throws
    int32_t burstDone = 0;         ///< type 462 (pendingBurst, first slot flag)
    int32_t dragDone = 0;          ///< type 463 (pendingDrag, second slot flag)
    int32_t breakThroughDone = 0;  ///< type 464 (pendingChargeLine, third slot flag)
    int32_t hitAndRun = 0;         ///< (pendingHitAndRun)
    HistoryActor* hitAndRunActor = nullptr;

    // ---- Further casts
    int32_t repeatCast = 0;          ///< (pendingRepeatCast)
    int32_t linkedSkillPending = 0;  ///< (pendingChainSkill)
    int32_t skillPursuitTarget = 0;  ///< id + 1 of whom the sweep cast passes over (pendingSweepCast)
    int32_t skillPursuitCount = 0;   ///< the sweep's next cell (sweepCastNext)
    int32_t followUpSkill = 0;       ///< type 416: a skill follows the attack (pendingCounterSkill)
    HistoryActor* counterSkillCaster = nullptr;
    bool counterSkillByCaster = false;      ///< `counterSkillCaster` casts it, not `actor`
    bool counterSkillKeepsCounter = false;  ///< it does not invite a counter attack

    // ---- Help from others. The maps hold 0 the owner's id, 1 the target's id, and more as noted.
    JointAction jointStrike;  ///< (assistCount, assistIds)
    JointAction jointCast;    ///< (supportSkillCount, supportSkillIds)
    JointAction counterJointStrike, counterJointCast;
    IntMap formationBreak;  ///< 2 attacks made, 3 `auto_run`, 4 stop, from 5 generals struck (lastAttackPairA)
    IntMap supportAttack;   ///< 2 `auto_run` (lastAttackPairB)
    IntMap supportCounter;  ///< 2 `auto_run`
    IntMap supportSkill;    ///< 2 `auto_run`, 3 the skill's row (lastAttackPairC)

    // ---- Queued skills and effects
    std::vector<DeadWords> deadWordsQueue;       ///< (fallenSkills)
    std::vector<int32_t> standbySkillSeids;      ///< effects whose skill is cast on standing by (unitSkillQueue)
    int32_t standbySkillCount = 0;               ///< (unitSkillCount)
    std::vector<int32_t> afterActionSkillSeids;  ///< the same after an action (actorSkillQueue)
    int32_t afterActionSkillCount = 0;           ///< (actorSkillCount)
    std::map<HistoryActor*, std::vector<int32_t>, GeneralOrder> generalSkillQueue;
    int32_t generalSkillCount = 0;
    IntMap pendingMapEffects;  ///< the stage's effects of this round, by id (fallenSeids)
    /// By general and effect flag, the effect's numbers (postEffects).
    std::map<HistoryActor*, std::map<int32_t, std::vector<int32_t>>, GeneralOrder> pendingEffects;
    IntMap pendingEffectCounts;      ///< how many of each flag are queued (postEffectCounts)
    IntMap afterActionEffectCounts;  ///< how many of those follow an action (roundEffectKinds)

    // ---- The end of the action
    int32_t flag30Triggered = 0;         ///< a fallen target ends the actor's turn at once (stopAfterAction)
    int32_t followUpHold = 0;            ///< the remaining follow-ups wait
    HistoryActor* savedActor = nullptr;  ///< becomes the acting general again
    std::function<void()> afterAction;   ///< run once when the action has been shown (endOfActionCallback)

private:
    /// What `general` would do to `actor` in return. Valid until the next call.
    const ActionGain& estimateCounter(HistoryActor* general);
    bool classicRulesPrefer(const ActionGain& best, ActionGain& candidate);
    bool classicFiguresPrefer(const ActionGain& best, ActionGain& candidate);
    bool newerRulesPrefer(const ActionGain& best, const ActionGain& candidate);
    bool avoidsCounter(const ActionGain& candidate);
    double uncachedGainValue(ActionGain& gain, bool& positive);

    ActionGain counterEstimate;
};
