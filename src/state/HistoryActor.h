#pragma once

#include <json/value.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/codes/Effect.h"
#include "state/GameModes.h"
#include "state/HistoryGood.h"
#include "state/HistoryRecords.h"
#include "state/Presence.h"
#include "state/Side.h"
#include "state/general/ActorCodes.h"
#include "state/general/ActorEffects.h"
#include "state/general/ActorSkin.h"
#include "state/general/ActorSpid.h"
#include "state/general/BattleValues.h"
#include "state/general/LastingEffects.h"
#include "state/general/MaskedNumbers.h"
#include "state/general/RangeEffects.h"

struct ActorAttr;
struct HeroSkin;
struct NewMissionData;
struct SkillAttr;
struct SuitEffect;

/// One general. Its operations live in state/general/, a file for each topic.
///
/// Looking for what an effect type leaves with a general? Search state/general/*.h for the type's number: plain values
/// are in EffectValues.h, lists and maps in ActorEffects.h, flags in ActorCodes.h, auras in RangeEffects.h.
class HistoryActor {
public:
    using RangeEffect = ::RangeEffect;
    using RangeEffect2 = ::RangeEffect2;
    using StateRangeEffects = ::StateRangeEffects;
    using IntMap = std::map<int32_t, int32_t>;

    static constexpr int kFirstOwnImage = 400;  ///< battle images from here on do not follow the job
    static constexpr int kMissionCount = MaskedNumbers::kMissionCount;
    static constexpr int kTableSpidSlots = 20;

    /// Not usable until `init` or `fameactorinit` has run.
    HistoryActor();
    HistoryActor(const HistoryActor&) = delete;
    HistoryActor& operator=(const HistoryActor&) = delete;

    // ---- Identity and job
    uint16_t actorId = 0;        ///< row of the general table (id, actor_id); tables name the general by this + 1
    int16_t jobId = 0;           ///< row of the job table (occupation_id, job)
    int16_t initialJobId = 0;    ///< first job of its class (history_occupation_id)
    int16_t pendingJobStep = 0;  ///< promotions that the next `InitAbility` applies (job grade, occu_limit)
    int32_t jobChosen = 0;       ///< the player chose the job, so promotions leave it (occupation lock)
    int8_t jobChanged = 0;       ///< the class was changed on the equipment screens
    uint16_t exp = 0;
    int32_t assignedPoints = 0;  ///< attribute points the player has assigned (free_allocation)
    int32_t washFruitCount = 0;  ///< fruit washes on the training screen (washedTimes)
    int8_t forceSave = 0;        ///< a script changed the general, so it is saved even outside the army (force_save)
    std::string customName, customJobName;  ///< shown instead of the table's when not empty; at most 19 bytes
    std::string customInfo, customJobInfo;  ///< at most 1999 bytes

    // ---- Pictures
    int32_t faceId = 0;         ///< face image - 1 (faceNumber)
    int16_t unitImageId = 0;    ///< battle image (history_image_fight_id)
    int32_t rImageId = 0;       ///< story-scene image (imageId)
    int32_t sImageVariant = 0;  ///< battle image variant set by a script, 1 to 7 (image_change_occu_id)
    int32_t fixedImageId = 0;   ///< above 0: the battle image no longer follows the job (pinnedImage)
    int32_t bustStyle = 0;      ///< bust action + 1, 0 for none (bustAction)
    int8_t actionPose = 0;      ///< scripted pose (scenePose, action state, style); 14 to 16 are the ways of leaving

    // ---- Place, side and orders
    uint16_t x = 0, y = 0;                     ///< cell, or position in a story scene
    int16_t startX = 0, startY = 0;            ///< the cell where it entered the battle
    int16_t direction = 0;                     ///< facing: 0 up, 1 right, 2 down, 3 left
    Presence battleState = Presence::OnField;  ///< (hide, hidden, hiddenState)
    int8_t leaving = 0;                        ///< has been made to leave the battle
    Side side = Side::Own;                     ///< `None` after `init`, until it joins an army
    Side colorSide = Side::Own;                ///< the side it was deployed on (deploySide, dispatch side, spid_flag)
    int16_t enemyClass = 0;                    ///< 1 for an assist unit (is_assist, assistMark)
    int16_t aiMode = 0;                        ///< 0 to 7; in story scenes the facing after a walk (finalFacing)
    int16_t aiTargetId = 0;                    ///< the general that modes 3 and 5 go after
    uint16_t aiTargetX = 0, aiTargetY = 0;     ///< the cell of modes 4 and 6 (aiPoint); in story scenes the walk target
    MoveLimit moveLimit;
    int32_t enemyControlRounds = 0, enemyControlElapsed = 0;    ///< an enemy held on the own side; 0 rounds: not held
    int32_t friendControlRounds = 0, friendControlElapsed = 0;  ///< the same for a friendly general
    int32_t copySourceNumber = 0;     ///< id + 1 of the general it copies or was summoned by (cloneOf)
    int32_t abilityScalePercent = 0;  ///< not 0: real abilities are scaled to this (summon percentage)
    int32_t reviveCountdown = 0;      ///< rounds left to a summoned general

    // ---- Equipment
    HistoryGood weapon, coat, assist;
    std::array<int16_t, 3> stealItems{};  ///< items that can be stolen from it; -1 for none
    bool goodEffectDone = false;          ///< a rebuild has run; with MP_CALC_REFRESH it locks the item MP

    // ---- Where its special effects (seids) come from
    std::vector<int16_t> ownSeids;      ///< when not empty, replaces the table row's list (set_hero_seid)
    std::vector<int16_t> learnedSeids;  ///< up to the first 0 (AcquisitionSeid)
    std::vector<int16_t> seidList;      ///< from consumed items, up to the first 0 (ConsumeSeid)
    IntMap seidItemList;                ///< the same as position to item id (consume_seid_map)
    std::vector<int16_t> interimSeids, interimSeidRounds;    ///< parallel: given by others, and the rounds left
    IntMap superConditionSeids;                              ///< granted by type 497: effect id to state value
    IntMap superConditionMinusSeids;                         ///< suppressed by type 497
    std::map<int32_t, SuperCondParam> superConditionSeids2;  ///< granted by type 507
    IntMap superConditionMinusSeids2;                        ///< suppressed by type 507
    std::map<ACTOR_BUFF, int32_t> buffStacks;                ///< a buff is on while it has an entry
    std::map<ACTOR_BUFF, int32_t> buffSeidTypes;             ///< the effect id that each buff grants
    std::vector<int16_t> buffRounds;                         ///< round counters by buff; 25 once used

    // ---- What they give
    ActorEffects effects;                                         ///< rebuilt by `UpdataGoodEffect`
    RangeEffectLists auras;                                       ///< likewise
    LastingEffects lasting;                                       ///< kept across rebuilds
    std::vector<std::string> appliedSeidLog, appliedSeidTypeLog;  ///< ids and types, while the state asks for a report

    // ---- Special skills (spids), skins and skills
    std::vector<ActorSpid> spids;             ///< of its own table row
    std::vector<ActorSkin> skins;             ///< the skins that name it
    std::vector<int32_t> activatedSpids;      ///< rows whose condition has held at least once (spid_int_list)
    std::vector<int16_t> itemSpids;           ///< from used items, up to the first 0 (ConsumeSpid)
    std::vector<int16_t> learnedSpids;        ///< up to the first 0 (ScriptSpid)
    std::vector<int16_t> equippedSpids;       ///< hero special skills; 20 entries
    std::vector<int16_t> tableSpids;          ///< those of its row, then of its job; 20 entries
    std::map<int32_t, int8_t> learnedSkills;  ///< skill id to 1
    std::vector<uint8_t> skillUseRound;       ///< by skill id: round of the last cast, 0 never (lastSkillRound)
    std::vector<uint8_t> skillUseMarks;       ///< by skill id: a once-per-battle or automatic skill was cast
    std::vector<uint8_t> bookSkills;          ///< by skill id: unlocked by an item (usableSkills, ConsumeSkill)

    // ---- In battle
    BattleStates states;
    TurnMarks turn;
    ActionMarks action;
    BattleCounters counters;
    AbilityAdjustments adjustments;
    int16_t extraActionTaken = 0;  ///< was given an extra action in this round
    int8_t seid506Active = 0;      ///< has acted, so effects of type 506 apply
    int8_t missCount = 0;          ///< misses in a row; each adds MISS_PERCENT to an own general's hit chance
    int16_t survivedAtOneHp = 0;   ///< a survival effect kept it alive (last-stand mark)
    int32_t hitsThisBattle = 0;    ///< times damaged
    float waitTime = 0;            ///< seconds until a flying skill reaches it (arrival time, hurt delay)
    int32_t growthDefeats = 0, growthAccumulated = 0;              ///< type 440: defeats counted, amount gathered
    int32_t seid538Count = 0, seid539Count = 0, seid540Count = 0;  ///< support attacks, counters and skills used
    int64_t seid588DamageTaken = 0;                                ///< HP changes summed under type 588
    IntMap rescueRounds;  ///< type 593: [0] round of the last rescue, [1] last round of its cooldown
    std::vector<ActorIDValueMap> stolenValues;                      ///< type 480: what it has stolen
    std::map<int32_t, IntMap> skillLinksReceived, skillLinksGiven;  ///< link-in by caster, link-out by target

    // ---- Records and missions
    int32_t missionRecord10 = 0;                       ///< most kills in one action
    int32_t missionRecord11 = 0;                       ///< times sent into battle (sortieCount)
    int32_t missionRecord13 = 0, missionRecord14 = 0;  ///< compared by the mission kinds 13 and 14
    int32_t fallCount = 0;                             ///< times it had to retreat, shown at the ending
    IntMap newMissionStatus;                           ///< mission id to 1 completed, 2 reward taken

    // ---- Masked numbers. A setter stores `value`, or with a negative `value` adds `delta`.
    /// With FRUIT_SHOW, `capped` limits a base ability to half of `GetMaxExtraAbility` and hides the extra points.
    int GetBasePower(bool capped) const { return baseAbility(kPower, capped); }
    int GetBaseIntellegence(bool capped) const { return baseAbility(kIntelligence, capped); }
    int GetBaseDefence(bool capped) const { return baseAbility(kDefence, capped); }
    int GetBaseExplosion(bool capped) const { return baseAbility(kExplosion, capped); }
    int GetBaseFortune(bool capped) const { return baseAbility(kFortune, capped); }
    int GetExtraPower(bool capped) const { return extraAbility(kPower, capped); }
    int GetExtraIntellegence(bool capped) const { return extraAbility(kIntelligence, capped); }
    int GetExtraDefence(bool capped) const { return extraAbility(kDefence, capped); }
    int GetExtraExplosion(bool capped) const { return extraAbility(kExplosion, capped); }
    int GetExtraFortune(bool capped) const { return extraAbility(kFortune, capped); }
    int GetCurPower(bool = true) const { return numbers_.current[kPower]; }
    int GetCurIntellegence(bool = true) const { return numbers_.current[kIntelligence]; }
    int GetCurDefence(bool = true) const { return numbers_.current[kDefence]; }
    int GetCurExplosion(bool = true) const { return numbers_.current[kExplosion]; }
    int GetCurFortune(bool = true) const { return numbers_.current[kFortune]; }
    int GetGoodsAddPower() const { return numbers_.goodsAdd[kPower]; }
    int GetGoodsAddIntellegence() const { return numbers_.goodsAdd[kIntelligence]; }
    int GetGoodsAddDefence() const { return numbers_.goodsAdd[kDefence]; }
    int GetGoodsAddExplosion() const { return numbers_.goodsAdd[kExplosion]; }
    int GetGoodsAddFortune() const { return numbers_.goodsAdd[kFortune]; }
    int GetMirrowPower() const { return numbers_.mirror[kPower]; }
    int GetMirrowIntellegence() const { return numbers_.mirror[kIntelligence]; }
    int GetMirrowDefence() const { return numbers_.mirror[kDefence]; }
    int GetMirrowExplosion() const { return numbers_.mirror[kExplosion]; }
    int GetMirrowFortune() const { return numbers_.mirror[kFortune]; }

    void SetBasepower(int value, int delta = 0) { numbers_.base[kPower].setOrAdd(value, delta); }
    void SetBaseIntellegence(int value, int delta = 0) { numbers_.base[kIntelligence].setOrAdd(value, delta); }
    void SetBaseDefence(int value, int delta = 0) { numbers_.base[kDefence].setOrAdd(value, delta); }
    void SetBaseExplosion(int value, int delta = 0) { numbers_.base[kExplosion].setOrAdd(value, delta); }
    void SetBaseFortune(int value, int delta = 0) { numbers_.base[kFortune].setOrAdd(value, delta); }
    void SetExtraPower(int value, int delta = 0) { numbers_.extra[kPower].setOrAdd(value, delta); }
    void SetExtraIntellegence(int value, int delta = 0) { numbers_.extra[kIntelligence].setOrAdd(value, delta); }
    void SetExtraDefence(int value, int delta = 0) { numbers_.extra[kDefence].setOrAdd(value, delta); }
    void SetExtraExplosion(int value, int delta = 0) { numbers_.extra[kExplosion].setOrAdd(value, delta); }
    void SetExtraFortune(int value, int delta = 0) { numbers_.extra[kFortune].setOrAdd(value, delta); }
    void SetCurpower(int value, int delta = 0) { numbers_.current[kPower].setOrAdd(value, delta); }
    void SetCurIntellegence(int value, int delta = 0) { numbers_.current[kIntelligence].setOrAdd(value, delta); }
    void SetCurDefence(int value, int delta = 0) { numbers_.current[kDefence].setOrAdd(value, delta); }
    void SetCurExplosion(int value, int delta = 0) { numbers_.current[kExplosion].setOrAdd(value, delta); }
    void SetCurFortune(int value, int delta = 0) { numbers_.current[kFortune].setOrAdd(value, delta); }
    void SetGoodsAddPower(int value, int delta = 0) { numbers_.goodsAdd[kPower].setOrAdd(value, delta); }
    void SetGoodsAddIntellegence(int value, int delta = 0) { numbers_.goodsAdd[kIntelligence].setOrAdd(value, delta); }
    void SetGoodsAddDefence(int value, int delta = 0) { numbers_.goodsAdd[kDefence].setOrAdd(value, delta); }
    void SetGoodsAddExplosion(int value, int delta = 0) { numbers_.goodsAdd[kExplosion].setOrAdd(value, delta); }
    void SetGoodsAddFortune(int value, int delta = 0) { numbers_.goodsAdd[kFortune].setOrAdd(value, delta); }
    void SetMirrowPower(int value, int delta = 0) { numbers_.mirror[kPower].setOrAdd(value, delta); }
    void SetMirrowIntellegence(int value, int delta = 0) { numbers_.mirror[kIntelligence].setOrAdd(value, delta); }
    void SetMirrowDefence(int value, int delta = 0) { numbers_.mirror[kDefence].setOrAdd(value, delta); }
    void SetMirrowExplosion(int value, int delta = 0) { numbers_.mirror[kExplosion].setOrAdd(value, delta); }
    void SetMirrowFortune(int value, int delta = 0) { numbers_.mirror[kFortune].setOrAdd(value, delta); }

    int64_t GetBaseHp() const { return numbers_.baseHp; }
    int64_t GetCurHp() const { return numbers_.curHp; }
    int64_t GetGoodsAddHp() const { return numbers_.goodsAddHp; }
    int GetBaseMp() const { return numbers_.baseMp; }
    int GetCurMp() const { return numbers_.curMp; }
    int GetGoodsAddMp() const { return numbers_.goodsAddMp; }
    int GetBaseSpeed() const { return numbers_.baseSpeed; }
    int GetGoodsAddSpeed() const { return numbers_.goodsAddSpeed; }
    int GetActorLv() const { return numbers_.level; }
    int GetCurTrainingPoints() const { return numbers_.trainingPoints; }
    int GetCurTotalHurtNum() const { return numbers_.totalHurt; }
    int GetCurSingleHurtNum() const { return numbers_.singleHurt; }
    int GetCurTotalKillNum() const { return numbers_.totalKills; }
    int GetCurSingleKillNum() const { return numbers_.singleKills; }
    int GetCurUseSkillNum() const { return numbers_.skillsUsed; }
    int GetCurUseGoodNum() const { return numbers_.goodsUsed; }
    int GetCurIsEndType1() const { return numbers_.endType1; }
    int GetCurIsEndType1a() const { return numbers_.endType1a; }
    int GetCurIsEndType2() const { return numbers_.endType2; }
    int GetCurIsEndType3() const { return numbers_.endType3; }
    int GetCurIsEndType4() const { return numbers_.endType4; }
    int GetCurIsEndType5() const { return numbers_.endType5; }
    int GetCurIsEndType6() const { return numbers_.endType6; }
    int GetCurIsEndType8() const { return numbers_.endType8; }
    int GetCurIsEndType9() const { return numbers_.endType9; }
    int GetCurIsEndType10() const { return numbers_.endType10; }
    int GetCurIsEndType11() const { return numbers_.endType11; }
    int GetCurIsEndType12() const { return numbers_.endType12; }

    void SetBaseHp(int64_t value, int64_t delta = 0) { numbers_.baseHp.setOrAdd(value, delta); }
    void SetGoodsAddHp(int64_t value, int64_t delta = 0) { numbers_.goodsAddHp.setOrAdd(value, delta); }
    void SetBaseMp(int value, int delta = 0) { numbers_.baseMp.setOrAdd(value, delta); }
    void SetCurMp(int value, int delta = 0) { numbers_.curMp.setOrAdd(value, delta); }
    void SetGoodsAddMp(int value, int delta = 0);
    void SetBaseSpeed(int value, int delta = 0) { numbers_.baseSpeed.setOrAdd(value, delta); }
    void SetGoodsAddSpeed(int value, int delta = 0) { numbers_.goodsAddSpeed.setOrAdd(value, delta); }
    void SetActorLv(int value, int delta = 0) { numbers_.level.setOrAdd(value, delta); }
    void SetCurTrainingPoints(int value, int delta = 0) { numbers_.trainingPoints.setOrAdd(value, delta); }
    void SetCurTotalHurtNum(int value, int delta = 0) { numbers_.totalHurt.setOrAdd(value, delta); }
    void SetCurSingleHurtNum(int value, int delta = 0) { numbers_.singleHurt.setOrAdd(value, delta); }
    void SetCurTotalKillNum(int value, int delta = 0) { numbers_.totalKills.setOrAdd(value, delta); }
    void SetCurSingleKillNum(int value, int delta = 0) { numbers_.singleKills.setOrAdd(value, delta); }
    void SetCurUseSkillNum(int value, int delta = 0) { numbers_.skillsUsed.setOrAdd(value, delta); }
    void SetCurUseGoodNum(int value, int delta = 0) { numbers_.goodsUsed.setOrAdd(value, delta); }
    void SetCurIsEndType1(int value, int delta = 0) { numbers_.endType1.setOrAdd(value, delta); }
    void SetCurIsEndType1a(int value, int delta = 0) { numbers_.endType1a.setOrAdd(value, delta); }
    void SetCurIsEndType2(int value, int delta = 0) { numbers_.endType2.setOrAdd(value, delta); }
    void SetCurIsEndType3(int value, int delta = 0) { numbers_.endType3.setOrAdd(value, delta); }
    void SetCurIsEndType4(int value, int delta = 0) { numbers_.endType4.setOrAdd(value, delta); }
    void SetCurIsEndType5(int value, int delta = 0) { numbers_.endType5.setOrAdd(value, delta); }
    void SetCurIsEndType6(int value, int delta = 0) { numbers_.endType6.setOrAdd(value, delta); }
    void SetCurIsEndType8(int value, int delta = 0) { numbers_.endType8.setOrAdd(value, delta); }
    void SetCurIsEndType9(int value, int delta = 0) { numbers_.endType9.setOrAdd(value, delta); }
    void SetCurIsEndType10(int value, int delta = 0) { numbers_.endType10.setOrAdd(value, delta); }
    void SetCurIsEndType11(int value, int delta = 0) { numbers_.endType11.setOrAdd(value, delta); }
    void SetCurIsEndType12(int value, int delta = 0) { numbers_.endType12.setOrAdd(value, delta); }

    int64_t getTotalHP() const { return GetBaseHp() + GetGoodsAddHp(); }
    int getTotalMP() const { return GetBaseMp() + GetGoodsAddMp(); }
    /// The same numbers by ability index: 0 power, 1 intelligence, 2 defence, 3 explosion, 4 fortune.
    int baseAbility(int index, bool capped = true) const;
    int extraAbility(int index, bool capped = true) const;
    int currentAbility(int index) const { return numbers_.current[index]; }
    int goodsAbility(int index) const { return numbers_.goodsAdd[index]; }
    int mirrorAbility(int index) const { return numbers_.mirror[index]; }
    /// And by ability code, 951 to 958; the setter also takes 959 for all five abilities.
    int GetCurNumOfType(int code) const;
    void SetGoodsAddPropertyToType(int code, int value, int delta);
    /// All `kMissionCount` mission statuses at once.
    void SetCurMissionEndId(const short* statuses);
    short* GetCurMissionEndId(short* statuses) const;
    /// The HP and MP bonus remembered for each effect source (0 weapon, 1 coat, 2 assist item, ...).
    void SetGoodsTempAddHp(int source, int amount) { goodsTempAddHp.at(source) = amount; }
    void SetGoodsTempAddMp(int source, int amount) { goodsTempAddMp.at(source) = amount; }
    int GetGoodsTempAddHp(int source) const { return goodsTempAddHp.at(source); }
    int GetGoodsTempAddMp(int source) const { return goodsTempAddMp.at(source); }
    void clearTempHP_MP(int source);
    void clearAllTempHP_MP();

    // ---- Set-up
    void init(int index);
    /// From the famous-general table, for the biography book.
    void fameactorinit(int index);
    void resetabilityfromdichero();
    /// `slots`: bit 1 the weapon, bit 2 the coat.
    void SetDefaultGood(int slots, bool keepOwnItems);
    void updateDefaultGoodLevel(int normalLevel, int specialLevel);
    void InitAbilityForRevive();
    int setGoodAddLevel() { return 0; }
    HistoryActor& resetOnce();
    HistoryActor& initZero();

    // ---- Abilities, growth and level
    static int adjustAbility(int grade, int baseValue);
    int GetRealADJustAbility(int growth) const;
    /// The job table's growth grade of an ability index.
    int jobGrowthGrade(int index) const;
    /// The job's movement points, without equipment.
    int jobMovement() const;
    void InitBasicAbility(int bonus);
    void InitFiveBaseAbility();
    void InitAbility(bool refillHp);
    void updateFiveBaseAbility();
    void levelUp();
    void levelUp(int levels);
    void occuUp();
    int GetActorOccuType() const;
    int GetActorInitialJob() const;
    int GetActorJobGrade() const;
    int getBasicsMAXAbility();
    int getBasicsMAXAbilityNew();
    /// `code` is the ability index + 1.
    int GetMaxExtraAbility(int code, bool = true) const;
    int getBattleValue();
    int getLevelValue() const { return GetActorLv(); }
    int getAttackValue();
    int getIntellegenceValue();
    int getDefenceValue();
    int getAgileValue();
    int getLuckyValue();
    int getTotalAbiByType(int code);
    /// Ability index to the cap that an opponent's type 592 sets.
    IntMap getLimitConfig() const;

    // ---- The rebuild of equipment and special effects
    void UpdataGoodEffect(int withTerrain);
    HistoryActor& clearGoodEffect();
    void AddSpecialEffect(int seid, SEID_TYPE source, int level);
    /// Registers an applied effect in `seidElements` and the skill slots.
    void getSpecialAbility(int seid);
    void AddGoodAttr(unsigned short itemType, unsigned short value);
    /// It has enough pieces of the suit.
    bool hasSuit(const SuitEffect& suit) const;
    void GetSuitEffect();
    /// Beware that this `index` counts power, defence, intelligence, explosion, fortune.
    int64_t calcGoodsAbility(int index, int base) const;
    bool checkItemOnHero(int goodId);
    void initCanUseGoodId(int a, int b, int c) { effects.canUseGoodId = {a, b, c}; }
    void SetcanUseGoodId(int a, int b, int c);
    void SetcanUseGoodId2(int seid);
    int getGoodHitArea() const { return effects.goodHitArea != 0 ? effects.goodHitArea : 1; }

    // ---- Special skills and skins
    std::vector<ActorSpid> getActorAllActivatedSpids();
    bool checkSpidCanUse(int index);
    /// The skin-change list shows the general in this skin's look.
    bool wearsSkin(const HeroSkin& skin) const;
    /// As `wearsSkin`, but with SKIN_SEID_FIX only when nobody else has the same look.
    bool wearsSkinAlone(const HeroSkin& skin) const;
    /// How many entries of the skin's "usehero" list mean this general; 0 there means everybody.
    int timesNamedBy(const HeroSkin& skin) const;
    /// The current stage switches skins and codex rewards off.
    static bool skinsBanned();

    // ---- Real ability. `index` is the ability index.
    int getRealAbility(int index, bool withStates, HistoryActor* opponent);
    int getRealAbilityWithLimit(int index, bool withStates, HistoryActor* opponent);
    int64_t getRealAbilityPure(int index, bool withStates, HistoryActor* opponent);

    // ---- Range effects and terrain. In the getTotal... family this general is the caster.
    std::vector<RangeEffect>* getRangeEffectListByType(int kind, bool flag);
    std::vector<RangeEffect2>* getRangeEffectListByType2(int kind, bool flag);
    int getTotalRangeEffectByList(const std::vector<RangeEffect>* list, int cellX, int cellY);
    int getTotalRangeEffectByListA(const std::vector<RangeEffect>* list, int cellX, int cellY);
    int getTotalRangeEffectByListB(const std::vector<RangeEffect>* list, int cellX, int cellY);
    Json::Value getTotalRangeEffectByListC(const std::vector<RangeEffect2>* list, int cellX, int cellY);
    int getTotalRangeEffect(int kind, bool flag, int cellX, int cellY);
    int getTotalRangeEffectA(int kind, bool flag, int cellX, int cellY);
    int getTotalRangeEffectB(int kind, bool flag, int cellX, int cellY);
    Json::Value getTotalRangeEffectC(int kind, bool flag, int cellX, int cellY);
    void accumulateTotalStateRangeEffects(StateRangeEffects* totals, bool flag, int cellX, int cellY);
    int getEnemyRangeEffect(int kind, bool flag);
    int getActorLandInfo(short land);
    int addRealAbility(int index, int base);
    int changeRealAbility(int kind);
    std::map<int32_t, IntMap> changeLandRealAbility();
    IntMap addLandRealAbility();

    // ---- Questions about special effects
    bool checkSeidIsExist(int seid);
    bool checkSeidTypeIsExist(int type);
    bool checkSkillIsExist(int skid);
    /// `kind` is a `SeidReplacement` type.
    bool checkSeidIsReplaced(int id, int kind) const;
    bool checkSeidIsConditioned(int seid) const;
    bool checkSeidIsInvalid(int type);
    bool checkSeidIsInvalid2(int type);
    void addInvalidSeid(int seid);
    int checkActorNumberAround(int kind, int areaId);
    std::map<HistoryActor*, Json::Value> checkActorIsInLambsRespite();
    int checkActorIsInType516(int status, int base);
    std::map<HistoryActor*, Json::Value> checkActorIsInType517();
    int getTypeDefineByTypeId(SEID_EFFECT_FLAG flag) const { return effects.flag(flag); }
    IntMap getPairMapDefineByTypeId(SEID_EFFECT_FLAG flag) const;
    IntMap isHasEffctFlag(SEID_EFFECT_FLAG flag) const { return getPairMapDefineByTypeId(flag); }
    void generateSeid_new_defend(int& damage, int kind);
    void handleDebuffBravelyAttack(int mode, int ability, int value, int& a1, int& a2, int& a3, int& a4, int& a5,
                                   int& a6);
    void handleDebuffBravelyAttack2(int mode, int ability, int value, int& a1, int& a2, int& a3, int& a4, int& a5,
                                    int& a6);
    void clearAcquisitionSeid();

    // ---- Conditional and temporary effects
    void AddSuperConditionSeid(int seid, int state);
    void minusSuperConditionSeid(int seid, int state);
    void AddSuperConditionSeid2(int seid, int state, int maxNum);
    void minusSuperConditionSeid2(int seid, int state);
    void checkSuperConditionSeid(HistoryActor* target, bool apply);
    void checkSuperConditionSeid2(HistoryActor* target, bool apply);
    void UpdateInterimSeid(HistoryActor* actor);
    void incStolenRoundNum(int seid);
    /// Ages the loot of each effect not yet in `aged` (and adds it there), then takes off the loot whose effect has
    /// held it for its rounds, showing each piece to `expire` first.
    void dropExpiredLoot(std::set<int>& aged,
                         const std::function<void(const ActorIDValueMap&, const StolenSeidParam&)>& expire);

    // ---- Position, movement and areas
    uint16_t xx() const { return static_cast<uint16_t>(x * kCellSize); }
    uint16_t yy() const { return static_cast<uint16_t>(y * kCellSize); }
    int getAttackAreaId();
    int getViewAreaId();
    bool inAttackArea(int cellX, int cellY);
    bool inAttackArea_PK(int cellX, int cellY);
    bool inArea(int x1, int y1, int x2, int y2) const;
    bool inRangeUPDownArea(int cellX, int cellY) const;
    int RangeOfNumbers();
    bool SeparateState();
    bool HasEnemyAside(int cellX, int cellY);
    HistoryActor* RangeOfEnemy(uint16_t excludeId);
    bool bEnableRoundAttack();
    int MapisMoveable(int cellX, int cellY);
    int GenerateDefaultMove(int fromX, int fromY, int toX, int toY, bool everyStepCostsOne);
    void setDirectionBasedOnPosition(int cellX, int cellY);

    // ---- Buffs and battle states
    void addBuffSeidStack(ACTOR_BUFF buff, int n);
    void setBuffSeidStack(ACTOR_BUFF buff, int n);
    int getCurBuffStack(ACTOR_BUFF buff) const;
    void removeBuffById(ACTOR_BUFF buff);
    void handlePowerUpPerRound(int kind);
    int8_t getStateS8(int code) const;
    void setStateS8(int code, signed char value);
    bool getIsImmunitied(int code) const;
    void resetActorState(bool);
    void recoverState(bool full);
    void AddRoundAreaState(bool own);
    void delete_controlled_by_enemy();
    void delete_controlled_by_friend();
    int getGroup() const { return static_cast<int>(side == Side::Enemy ? Side::Enemy : Side::Own); }
    /// Mode 3 accepts everybody, 2 the other camp, any other the own camp.
    bool filterFun(HistoryActor* other, int mode) const;
    /// Slot 0 weapon, 1 coat, 2 assist item.
    bool isArmored(int slot) const;
    void forceLeave();

    // ---- Skills
    void UpdateSkills();
    int UpdateOneSkill(int extraLevels = 0);
    bool skinGetSkill(int skill);
    int TrySkillAuto();
    std::vector<int> GetDeadWords();
    void GetExtraSkill(int seid);
    bool CanUseSkill(int skill) const;
    void AddSkillMustDefence(int seid);
    void AddSkillAssistHit(int seid);
    void AddSkillAssistDefence(int seid);
    void AddSkillReinforce(int seid);
    void AddSkillWeaken(int seid);
    bool SkillMustDefenceCanDefence(const SkillAttr* skill);
    int getSkillAssistHitValue(int skillType);
    int getSkillAssistDefenceValue(int skillType);
    int getSkillReinforce(int skillType);
    int getSkillWeaken(int skillType);
    void learnSeid(int seid);
    void learnSpid(int spid);
    int getAllSeidelementnum(int seid) const {
        return static_cast<int>(std::ranges::count(effects.seidElements, seid));
    }
    void attack() {}

    // ---- Hit points and magic points
    /// Sets the HP to `value`; as with every setter of the saved numbers, a `value` below 0 changes it by `delta`
    /// instead, the form that the tables of changes call. A lethal change may be survived at 1 HP.
    void SetCurHp(int64_t value, int64_t delta = 0);
    /// Changes the HP by `delta`, with the same rules of survival: the other meaning of `SetCurHp`, under its own name.
    void changeCurHp(int64_t delta);
    void setHpMp();
    const char* GetCurHpStr();
    const char* GetMaxHpStr();
    /// Healing ban (jin liao): scales a healing amount by the stacks of that buff.
    int64_t& getjinliaoHp(int64_t& amount);

    // ---- Training missions
    int getMissionStatus(int index) const;
    void setMissionStatus(int index);
    bool isMissionCompleted(int index) const { return getMissionStatus(index) != 0; }
    bool checkMission(int index);
    bool checkNewMission(const NewMissionData* mission);
    void setNewMissionStatus(const NewMissionData* mission);
    void setNewMissonReward(int missionId);
    void checkMissionExchange();

private:
    static constexpr int kEffectSources = 50;
    enum AbilityIndex { kPower, kIntelligence, kDefence, kExplosion, kFortune };

    void loadRow(ActorAttr& row);
    void loadSpecialSkills(const ActorAttr& row);
    void resetPlayState();
    void finishSetUp();
    static int tableAbility(const ActorAttr& row, int index);
    void followJobImage();
    void applyPendingJobStep();
    void growTo(int levels, int bonus);
    void applyDifficulty();
    bool gainLevels(int levels);
    int largestBasicAbility(bool withExtra);
    int abilityWithState(int index);

    MaskedNumbers numbers_;
    std::array<int32_t, kEffectSources> goodsTempAddHp{}, goodsTempAddMp{};
};
