/*
 * Brings a general into its starting state from a table row and fits its items to its level. init
 * and fameactorinit follow the same course: forget the earlier game, load the row, put on the
 * row's items, then let finishSetUp choose default items, rebuild the effects and set HP and MP.
 * The order matters, because later steps read the id, job and level that loadRow stores. Later in
 * play, updateDefaultGoodLevel moves items along with the army and InitAbilityForRevive sets a
 * returning general to a new level.
 */
#include <algorithm>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kHeroSpidCount = 7;
constexpr int kLearnedSpidSlots = 100;
// Bits for the slots argument of SetDefaultGood. That method tests the weapon and coat bits only,
// so the third item keeps its place and level.
constexpr int kWeaponBit = 1, kCoatBit = 2, kAllSlots = 7;
constexpr int kDefaultAiMode = 1;
/// Value of SPECIAL_CALC_GOOD_LEVEL under which plain items do not follow the army's level.
constexpr int kOnlySpecialItemsFollow = 2;

// Special effects may lend an item extra levels, so the game state is told before and after each change.
void setWeapon(HistoryActor& actor, int id, int level) {
    // The removal must run while the old weapon is still in place and the addition once the new
    // one is, or the extra levels would be counted for the wrong item. The old weapon's temporary
    // HP and MP go in between.
    history->minusActorWeaponLevelOfSeid(&actor);
    actor.clearTempHP_MP(static_cast<int>(SEID_TYPE::Weapon));
    actor.weapon.init(id, level);
    history->addActorWeaponLevelOfSeid(&actor);
}

void setCoat(HistoryActor& actor, int id, int level) {
    history->minusActorCoatLevelOfSeid(&actor);
    actor.clearTempHP_MP(static_cast<int>(SEID_TYPE::Coat));
    actor.coat.init(id, level);
    history->addActorCoatLevelOfSeid(&actor);
}

/// The plain items of one kind lie in a row, one for each step; this finds the first of the job's row.
const int* firstUsable(const NumberList& plainItems, int jobId) {
    // The result points into the list, and is null when the job can use none of these items.
    return plainItems.findIf([&](int item) { return qvData->jobCanUseGood[jobId][item] != 0; });
}

/// The general is one that an item of the shops recruits.
bool isForSale(const HistoryActor& actor) {
    // For the two recruiting kinds the power field holds the general's number, which is actorId +
    // 1.
    return qvData->dicItem.findIf([&](const GoodAttr& item) {
        return (item.ueid == ItemKind::General || item.ueid == ItemKind::General2) && item.power == actor.actorId + 1;
    });
}

/// The item of the same plain kind at another step; any other item stays what it is.
int itemAtStep(int item, const NumberList& plainItems, int step) {
    // The bounds test relies on the list being in ascending order.
    if (plainItems.empty() || item < plainItems[0] || item > plainItems[plainItems.size() - 1]) return item;
    // Goes back to the start of the item's row, then forward by the step. With rows of 3 items
    // starting at 100, item 104 has remainder 1, so its row starts at 103 and step 2 gives 105.
    return item + step - remainderOrSelf(item - plainItems[0], modConst->MAX_GOOD_STEP + 1);
}

}  // namespace

HistoryActor::HistoryActor()
    : equippedSpids(kTableSpidSlots),
      tableSpids(kTableSpidSlots),
      skillUseRound(modConst->MAX_SKILL_NUM),
      skillUseMarks(modConst->MAX_SKILL_NUM) {
    // Item rows count from 0, so -1 stands for no item.
    for (HistoryGood* item : {&weapon, &coat, &assist}) item->SetGoodID(-1);
}

HistoryActor& HistoryActor::resetOnce() {
    adjustments.onceAdd = {};
    adjustments.onceAddApplied = 0;
    return *this;
}

// Also drops the additions that last for a battle, which resetOnce alone leaves in place.
HistoryActor& HistoryActor::initZero() {
    adjustments.battleAdd = {};
    return resetOnce();
}

// An unknown index leaves the general as it was. loadSpecialSkills has to follow loadRow, since it
// looks up skills by the new actorId and jobId.
void HistoryActor::init(int index) {
    ActorAttr* row = qvData->dicHero.find(index);
    if (!row) return;
    resetPlayState();
    loadRow(*row);
    loadSpecialSkills(*row);
    setWeapon(*this, row->weapon_id, 1);
    setCoat(*this, row->coat_id, 1);
    assist.init(row->assist_id, 1);
    clearAllTempHP_MP();

    stealItems.fill(-1);
    // Slots beyond the row's list keep -1, and entries beyond the slots are dropped.
    for (int i = 0; i < std::min<int>(row->stealitem.size(), stealItems.size()); ++i) stealItems[i] = row->stealitem[i];
    finishSetUp();
}

// Reads the table of famous generals instead, and loads neither special skills, skins nor items to
// steal.
void HistoryActor::fameactorinit(int index) {
    ActorAttr* row = qvData->dicFamehero.find(index);
    if (!row) return;
    resetPlayState();
    loadRow(*row);
    weapon.init(row->weapon_id, 1);
    coat.init(row->coat_id, 1);
    assist.init(row->assist_id, 1);
    finishSetUp();
}

/// Forgets what an earlier game has left. It comes first, so that the rebuilds of the set-up see none of it.
void HistoryActor::resetPlayState() {
    exp = 0;
    aiMode = kDefaultAiMode;
    side = Side::None;
    sImageVariant = -1;
    battleState = Presence::OnField;
    enemyClass = startX = startY = 0;
    leaving = jobChanged = missCount = seid506Active = 0;
    jobChosen = fixedImageId = assignedPoints = missionRecord11 = 0;
    enemyControlRounds = enemyControlElapsed = friendControlRounds = friendControlElapsed = 0;
    copySourceNumber = abilityScalePercent = hitsThisBattle = growthDefeats = growthAccumulated = 0;
    seid538Count = seid539Count = seid540Count = 0;
    seid588DamageTaken = 0;
    goodEffectDone = false;
    for (auto& points : numbers_.extra) points.set(0);
    for (std::string* text : {&customName, &customJobName, &customInfo, &customJobInfo}) text->clear();

    moveLimit = {};
    states = {};
    turn = {};
    counters = {};
    adjustments = {};
    lasting = {};
    clearGoodEffect();
    for (ACTOR_BUFF buff : {ACTOR_BUFF::Brand, ACTOR_BUFF::HealingBan, ACTOR_BUFF::Control}) removeBuffById(buff);

    for (auto* ids : {&ownSeids, &learnedSeids, &seidList, &interimSeids, &interimSeidRounds, &itemSpids}) ids->clear();
    for (IntMap* map :
         {&seidItemList, &superConditionSeids, &superConditionMinusSeids, &superConditionMinusSeids2, &rescueRounds}) {
        map->clear();
    }
    superConditionSeids2.clear();
    stolenValues.clear();
    skillLinksReceived.clear();
    skillLinksGiven.clear();

    learnedSkills.clear();
    learnedSpids.assign(kLearnedSpidSlots, 0);
    // assign sets the length as well as the zeros, so these lists match MAX_SKILL_NUM again
    // whatever their length was.
    for (auto* bySkill : {&skillUseRound, &skillUseMarks, &bookSkills}) bySkill->assign(modConst->MAX_SKILL_NUM, 0);
}

void HistoryActor::loadRow(ActorAttr& row) {
    actorId = row.hid;
    jobId = row.jobid;
    initialJobId = GetActorInitialJob();
    for (int index = 0; index < AbilityValues::kCount; ++index) {
        // With halving on, a table value of 90 is stored as 45. GetMaxExtraAbility halves the same
        // way, so both stay comparable.
        numbers_.base[index].set(tableAbility(row, index) / (modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1));
    }
    SetBaseSpeed(jobMovement());
    SetBaseHp(row.hp);
    SetBaseMp(row.mp);
    SetActorLv(row.level);

    // The job's default picture is written back into the table row, which is why the row is not
    // const; the next load of that row finds it filled in.
    if (row.imgid == 0) row.imgid = qvData->dicJobExtraB[row.jobid];
    unitImageId = row.imgid;
    rImageId = row.rimg_id;
    faceId = row.face_id;
}

void HistoryActor::loadSpecialSkills(const ActorAttr& row) {
    const int number = actorId + 1;

    equippedSpids.assign(kTableSpidSlots, 0);
    // The first row that lists this general's number wins; the slots after its seven entries stay
    // 0.
    if (const auto* given = qvData->dicHerospid.findIf([&](const HeroSpid& s) { return s.hid.contains(number); })) {
        for (int i = 0; i < kHeroSpidCount; ++i) equippedSpids[i] = given->sped[i];
    }

    const NumberList& jobSpids = qvData->dicJob[jobId].spid;
    tableSpids.assign(row.spid.begin(), row.spid.end());
    tableSpids.insert(tableSpids.end(), jobSpids.begin(), jobSpids.end());
    // The general's own entries come first, then those of the job. The resize fills up with zeros
    // or cuts off the end, so the job's entries are the first to be lost.
    tableSpids.resize(kTableSpidSlots);

    spids.clear();
    for (int spid : row.spid) {
        if (spid != 0) spids.emplace_back(spid, SpidSource::Own);
    }

    skins.clear();
    for (const HeroSkin& skin : qvData->heroSkin) {
        // A skin is added once for each time it lists the general, so a number listed twice gives
        // two entries.
        for (int wearer : skin.usehero) {
            if (wearer == number) skins.emplace_back(this, skin.id);
        }
    }
}

void HistoryActor::finishSetUp() {
    SetDefaultGood(kAllSlots, false);
    setHpMp();
    // The first rebuild in play decides the item MP and arms the undying effect.
    goodEffectDone = false;
    // Reset only now, after SetDefaultGood has run its own effect rebuild, so nothing from that
    // rebuild remains in these fields and logs.
    effects.seid445Value = -1;
    lasting.seid445First = 0;
    appliedSeidLog.clear();
    appliedSeidTypeLog.clear();
}

// Restores name, job, face and abilities from the hero table without writing level, items or HP.
// The item bonus is added to the current abilities because the items stay on.
void HistoryActor::resetabilityfromdichero() {
    const ActorAttr row = qvData->dicHero[actorId];
    history->AddCustomName(row.name, actorId + 1, "", "");
    jobId = row.jobid;
    faceId = row.face_id;
    for (int index = 0; index < AbilityValues::kCount; ++index) {
        numbers_.base[index].set(tableAbility(row, index));
        numbers_.current[index].setOrAdd(tableAbility(row, index) + goodsAbility(index), 0);
    }
}

void HistoryActor::SetDefaultGood(int slots, bool keepOwnItems) {
    // Every NEW_EQUIPMENT_CLASS levels lead to the next step, and the levels left over raise the
    // item within it. With a class of 20 and a default level of 5, level 47 gives step 2,
    // remainder 7 and item level 7 / 5 + 1 = 2.
    const int level = GetActorLv();
    const int specialLevel = std::min(divideOrZero(level, modConst->NEW_SPECIAL_EQUIPMENT_DEFAULT_LEVEL) + 1,
                                      modConst->MAX_SPECIAL_GOOD_LEVEL);
    const int levelInStep = remainderOrSelf(level, modConst->NEW_EQUIPMENT_CLASS);
    int step = divideOrZero(level, modConst->NEW_EQUIPMENT_CLASS);
    int normalLevel = divideOrZero(levelInStep, modConst->NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL) + 1;
    // Beyond the last step there is no better item, so the general gets the last one at its
    // highest level.
    if (step > modConst->MAX_GOOD_STEP) {
        step = modConst->MAX_GOOD_STEP;
        normalLevel = modConst->MAX_GOOD_LEVEL;
    }

    // Asked only when the weapon is among the slots, but the answer then protects the coat as
    // well.
    const bool keepsTableItems = (slots & kWeaponBit) && modConst->BUY_ACTOR_CONFIG_BY_JSON != 0 && isForSale(*this);
    const auto keeps = [&](const HistoryGood& item) {
        return keepsTableItems || (keepOwnItems && !item.isEmpty() && side == Side::Own);
    };
    // Also applied to items that were kept: they stay the same item but take the level that suits
    // the general.
    const auto setLevel = [&](HistoryGood& item) {
        item.init(item.GetGoodID(), item.isSpecial() ? specialLevel : normalLevel);
    };

    if (slots & kWeaponBit) {
        const int* first = firstUsable(qvData->defaultGoodsA, jobId);
        if (first && !keeps(weapon)) setWeapon(*this, *first + step, specialLevel);
        setLevel(weapon);
    }
    if (slots & kCoatBit) {
        const int* first = firstUsable(qvData->defaultGoodsB, jobId);
        // A special coat stays on even without keepOwnItems; the weapon branch makes no such
        // exception.
        if (first && !coat.isSpecial() && !keeps(coat)) setCoat(*this, *first + step, normalLevel);
        setLevel(coat);
    }
    UpdataGoodEffect(1);
}

// The step comes from the army's special_base_level, not from this general's own level, while both
// item levels are the caller's. Special items change only in level; plain ones may become the item
// of another step.
void HistoryActor::updateDefaultGoodLevel(int normalLevel, int specialLevel) {
    const int step =
        std::min(divideOrZero(history->special_base_level, modConst->NEW_EQUIPMENT_CLASS), modConst->MAX_GOOD_STEP);
    const auto update = [&](const HistoryGood& item, const NumberList& plainItems, auto setItem) {
        if (item.isEmpty()) return;
        if (item.isSpecial()) {
            setItem(*this, item.GetGoodID(), specialLevel);
        } else if (modConst->SPECIAL_CALC_GOOD_LEVEL != kOnlySpecialItemsFollow) {
            setItem(*this, itemAtStep(item.GetGoodID(), plainItems, step), normalLevel);
        }
    };
    update(weapon, qvData->defaultGoodsA, setWeapon);
    update(coat, qvData->defaultGoodsB, setCoat);
    UpdataGoodEffect(1);
}

void HistoryActor::InitAbilityForRevive() {
    constexpr int kLeastGeneralsAveraged = 3;
    const int rule = history->var(Var::ReviveLevelRule);
    // A rule of 0 turns the adjustment off, and the player's own generals are never adjusted.
    if (rule == 0 || side == Side::Own) return;

    if (modConst->SPECIAL_CALC_GOOD_LEVEL == 0) history->CalcBaseLevel();
    // The rule doubles as the argument for the base level, with 3 as its least value: rules 1 and
    // 3 both pass 3, rule 5 passes 5.
    const int level = history->getBaseLevel(std::max(rule, kLeastGeneralsAveraged)) + history->battle_value_d +
                      history->var(Var::ReviveLevelOffset);
    // A level of -4 becomes 1, and anything above the enemy maximum is cut to it. It is set before
    // the items and skills below, which are chosen by GetActorLv.
    SetActorLv(std::min(std::max(level, 1), history->GetMaxEnemyLevel()));

    pendingJobStep = GetActorJobGrade();
    InitAbility(false);
    SetDefaultGood(kAllSlots, false);
    UpdateSkills();
    history->LoadBattleActorImage(actorId);
}
