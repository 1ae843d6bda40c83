#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleState.h"
#include "battle/ai/BattleAI.h"
#include "battle/control/states/StallWatch.h"
#include "core/Lifetime.h"
#include "script/ScriptHandler.h"
#include "state/Side.h"
#include "state/general/ActorCodes.h"

class BattleActor;
class BattleScreen;
class Chess;

/// 0 from the start of the player's phase, 1 from the start of the enemy's.
inline int battleround_relation = 0;
/// The replay of the battle just fought may be uploaded.
inline bool need_upload_replay = false;

/// The moment of a phase at which a special effect fires.
enum class TRIGGER_TIME : int32_t { PhaseStart = 1, AfterAction = 2, StandingBy = 3, PhaseEnd = 4 };

/// The title of the current stage; valid until the next call.
const char* getCurrentSenceTitle();

/// The brain of one battle: a state machine that the battle screen ticks, and the operations that the player's touches
/// and the computer's simulated ones call. The code lives in battle/control/. Other names of a member stand in
/// brackets.
class BattleControler {
public:
    /// Ticks of the opening countdown.
    static constexpr int kOpeningTicks = 201;
    /// Ticks for which the computer lets the player see each step of its turn.
    static constexpr int kComputerPause = 10;

    /// Loads the stage's script and starts recording, or sets up the playback of a replay.
    BattleControler();
    ~BattleControler();
    BattleControler(const BattleControler&) = delete;
    BattleControler& operator=(const BattleControler&) = delete;

    // ---- The current controller: that of the battle screen on the stack
    static BattleControler* getInstance() { return current; }
    void onInit();
    void onDestroy();

    // ---- Unit views
    /// The unit view of a general; null when it has none.
    static BattleActor* getBattleActor(int actorId);
    /// Clears the gain marks of every unit view.
    static void ClearGain();
    /// Puts every general of the three armies on a free cell and gives it a view.
    void GenerateActorList();

    // ---- The state machine
    void Ontimer();
    void enter(BattleState next, int ticks) {
        state = next;
        stateTimer = ticks;
    }
    /// Goes on with the scene's event list.
    void startEvents();
    void EnterBattle();
    void RoundStartOwn();
    void RoundStartFriend();
    void RoundStartEnemy();
    int getAttackType() const { return ai.getAttackType(); }

    // ---- Moving the acting general. `index` is an entry of the shared move list.
    void ShowMoveRegion();
    void CancelMoveRegion();
    void MoveActor(int index);
    /// Moves the action's first target instead.
    void MoveOppoActor(int index);
    void AssaultActor(int index);
    void CancelMoveActor();

    // ---- The direct attack on `History::target_actor`
    void goDirectAttack();
    void moveToNearestAttackablePosition();
    void showDirectAttackView();
    void doAttack();
    void cancelAttack();

    // ---- Choosing and carrying out the action. A null skill or item cancels its dialog.
    void SelectAction(int choice);
    void SelectSkill(SkillAttr* skill);
    void SelectGood(GoodAttr* item);
    void cancelSelectGood();
    /// The first outcome of the candidate aimed at the cell, or null; `take` makes that candidate the action.
    ActionSingleGain* getSingleGain(int x, int y, int take);
    void ActorDoAction();
    /// Closes the acting general's turn.
    void SetActionfinish();

    // ---- Pushes. Each arms its mark in `ai` and gives the cells afterwards: the present ones when it fails.
    void needAssault(HistoryActor* attacker, HistoryActor* target, int& x, int& y);
    void needAssault(HistoryActor* attacker, HistoryActor* target);
    void needAssaultTotal(HistoryActor* attacker, HistoryActor* target, int& x, int& y);
    void needBurstAttack(HistoryActor* attacker, HistoryActor* target, int& ax, int& ay, int& tx, int& ty);
    void needDragAttack(HistoryActor* attacker, HistoryActor* target, int& ax, int& ay, int& tx, int& ty);
    void needAssaultArray(HistoryActor* attacker, HistoryActor* target, int& ax, int& ay);
    static void needAssaultToMap(HistoryActor* attacker, HistoryActor* target, bool toEdge, int& x, int& y);

    // ---- Follow-up actions
    void triggerDeadWords();
    void processSkillAuto();
    void superAttackBack();
    void AttackAroundEnemy(HistoryActor* general);
    bool canSkillBack(HistoryActor* general);
    void processSkillBack();
    void Resetbust_style();
    /// The last-stand recovery of a general without HP.
    void handleDeadActor(HistoryActor* actor);

    // ---- Effects of the stage and of the phases
    /// The weather that an own general asks for; -1 for none.
    int GetActorChangeWeatherId();
    void deadMapSeid(int seid);
    bool GenerateRoundScriptList(HistoryActor* holder, SEID_EFFECT_FLAG flag, std::vector<HistoryActor*>& shown);
    void GenerateStartRoundEffect(Side side);
    void GenerateRoundEffect(Side side);
    bool GenerateEndRoundEffect(Side side);
    bool GenerateCommonEffect(HistoryActor* general, TRIGGER_TIME time, Side side);
    /// Queues a phase effect; `sideKey` is the index of the flag's value that names the phase.
    void processSeidEffect(Side side, HistoryActor* general, SEID_EFFECT_FLAG flag, int sideKey);
    /// Queues an effect that follows the general's action.
    void processSeidEffect(HistoryActor* general, SEID_EFFECT_FLAG flag, int mode);

    // ---- Results and rewards. Each request sets `resultPending` until its reply has been dealt with.
    void getRewardItemAfterVictory();
    void getRewardItemAfterVictory2024();
    void getRewardItemAfterTower(int towerId, int warId, int win);
    void getRewardItemAfterJuezhan();
    void getRewardItemAfterWorldBoss();
    static void getGoodsToBackpack(int goldId, int count);
    static void GenerateGoodsEffect(int itemIndex, int num, int level);
    static void SaveGoodsReceiveNum(int goldId);

    // ---- The skins that the player owns, as rows of the skin table counted from 1
    static void refreshOwnDicSkinGoods();
    static std::vector<int16_t> getOwnDicSkinGoods() { return ownDicSkinGoods; }
    static void setOwnDicSkinGoods(std::vector<int16_t> skins) { ownDicSkinGoods = std::move(skins); }
    static inline std::vector<int16_t> ownDicSkinGoods;

    static inline int auto_run = 0;   ///< 1 while the computer plays the acting general, 0 while events run
    static inline int isTrustee = 0;  ///< the computer plays the own side
    static inline bool isInChallengeBattle = false;

    BattleScreen* screen = nullptr;  ///< holds this controller and sets the pointer (battleScreen)
    Chess* chess = nullptr;
    /// The stage that this battle is fought for: the row of the stage table where the story stood as it began. What
    /// its end books and reports is this stage's, wherever the victory's own commands have led the story since.
    const int stage;
    /// The stage's id in the stage list, the rewards and the service: the one after its row, which a victory clears.
    int stageId() const { return stage + 1; }
    BattleState state = BattleState::OpeningScript;
    int32_t stateTimer = 0;   ///< countdown of the state (stateTicks)
    int32_t replayDelay = 0;  ///< ticks until the next recorded command is played
    BattleAI ai;
    ScriptHandler scriptHandler;
    std::vector<std::unique_ptr<BattleActor>> battleActors;  ///< own, then friendly, then enemy generals

    bool titleShown = false;        ///< the screen paints the stage's title panel
    bool enemyPhaseBegun = false;   ///< the enemy side has looked for a unit to play (aiChoseAction)
    bool battleGuideShown = false;  ///< the tutorial has had its turn in this battle
    int32_t resultPending = 1;      ///< a reward has not been dealt with yet (rewardPending)
    int32_t eventsPending = 0;      ///< something happened, so the event list runs once more
    int32_t roundOver = 0;          ///< the enemy side has no unit left to act
    int32_t phaseEndAsked = 1;      ///< the player has been offered the end of this phase

    // ---- The action in hand
    SkillAttr* selectedSkill = nullptr;         ///< (chosenSkill)
    GoodAttr* selectedGood = nullptr;           ///< (chosenItem)
    int32_t moveStartX = 0, moveStartY = 0;     ///< where the acting general stood before its last move
    SkillAttr* repeatCastSkill = nullptr;       ///< the skill of the last action (lastSkill)
    SkillAttr* sweepCastSkill = nullptr;        ///< the same, for the sweep cast (lastSkillCopy)
    uint16_t repeatCastX = 0, repeatCastY = 0;  ///< the cell of its first target (lastTargetX, lastTargetY)
    HistoryActor* autoSkillActor = nullptr;     ///< whose automatic skill is pending
    int32_t reflectedDamage = 0;                ///< what the last counter attack cost its striker

    /// For replies that may arrive after the battle screen has gone.
    Lifetime lifetime;
    StallWatch stallWatch;

private:
    static inline BattleControler* current = nullptr;
};
