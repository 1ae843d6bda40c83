/*
 * Works out a general's abilities, base HP and base MP from the table row, the job and the level.
 * growTo sets the totals from scratch, whereas gainLevels adds only the growth of the new levels
 * to what is there. A waiting job step has to be applied before growTo, since the job decides the
 * growth. For generals of the other sides InitAbility then scales the fresh totals by script
 * variables, and current HP is settled last.
 */
#include <algorithm>

#include "app/Chess.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/StatConfig.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kPercent = 100, kPermille = 1000;

/// `value` raised by `rate` parts in `whole`.
template <class T>
T raised(T value, int rate, int whole) {
    // Multiplies first and cuts the rest off: 250 raised by 15 in 100 is 28750 / 100 = 287. A rate
    // of 0 changes nothing, and the product has to fit the type.
    return value * (rate + whole) / whole;
}

}  // namespace

int HistoryActor::tableAbility(const ActorAttr& row, int index) {
    // The order of the columns has to match the ability indices; jobGrowthGrade relies on the same
    // order. The index is not checked.
    return AbilityValues{row.atk, row.def, row.ints, row.burst, row.fortune}[index];
}

int HistoryActor::jobGrowthGrade(int index) const {
    const OccupationAttr& job = qvData->dicJob[jobId];
    return AbilityValues{job.atk, job.def, job.ints, job.burst, job.fortune}[index];
}

int HistoryActor::jobMovement() const {
    return qvData->dicJob[jobId].spe;
}

int HistoryActor::adjustAbility(int grade, int baseValue) {
    const auto& grades = qvData->dicGrade;
    const GradeType* row = grades.findIf([&](const GradeType& g) { return g.effect == grade; });
    // An unknown grade gets the first row's effect, so the table must not be empty.
    if (!row) return grades[0].effect;

    int position = row->sxid;
    if (baseValue < row->down_grade) {
        // One row down just below down_grade, and another for each full skip_grade. With
        // down_grade 50 and skip_grade 20, base 49 to 30 moves one row and 29 moves two.
        position -= 1 + divideOrZero(row->down_grade - baseValue - 1, row->skip_grade);
    } else if (baseValue >= row->up_grade) {
        // Here up_grade itself already counts: with 90 and a skip_grade of 20, base 90 to 109
        // moves one row and 110 moves two.
        position += 1 + divideOrZero(baseValue - row->up_grade, row->skip_grade);
    }
    // Positions count from 1, the index from 0. Very low or high base values stay on the first or
    // last row.
    return grades[std::clamp(position, 1, grades.size()) - 1].effect;
}

int HistoryActor::GetRealADJustAbility(int growth) const {
    return std::max<int>(growth, effects.growthOverride);
}

void HistoryActor::growTo(int levels, int bonus) {
    for (int index = 0; index < AbilityValues::kCount; ++index) {
        const int base = baseAbility(index);
        const int growth = adjustAbility(jobGrowthGrade(index), base);
        // Sets the total, so repeated calls do not pile up: base 80, growth 3, 10 levels and 5
        // extra give 115.
        numbers_.current[index].setOrAdd(base + growth * levels + extraAbility(index) + bonus, 0);
    }
    const ActorAttr& row = qvData->dicHero[actorId];
    const OccupationAttr& job = qvData->dicJob[jobId];
    // Widened before multiplying, so that large HP growth cannot overflow an int.
    SetBaseHp(row.hp + int64_t{job.hp_up} * levels + bonus);
    SetBaseMp(row.mp + job.mp_up * levels + bonus);
}

void HistoryActor::InitFiveBaseAbility() {
    growTo(GetActorLv(), 0);
}

void HistoryActor::InitBasicAbility(int bonus) {
    SetBaseSpeed(jobMovement());
    growTo(GetActorLv(), modConst->DUYAO_AI != 0 ? 0 : bonus);
}

void HistoryActor::followJobImage() {
    // Reads jobId, so the job has to be changed first. Generals with an image of their own or a
    // fixed one keep it.
    if (unitImageId < kFirstOwnImage && fixedImageId < 1) unitImageId = qvData->dicJobExtraB[jobId];
}

void HistoryActor::applyPendingJobStep() {
    if (pendingJobStep <= 0) return;
    const auto* jobClass = qvData->dicJobClass.findIf([&](const OccupationType& c) { return c.jobid == initialJobId; });
    const int ranks = jobClass ? jobClass->cval : 1;
    // Steps count from the initial job and stop at the last rank: 5 steps in a class of 3 ranks
    // lead to initialJobId + 2. A chosen job stays, but the step is used up all the same.
    if (jobChosen == 0) jobId = initialJobId + std::min<int>(pendingJobStep, ranks - 1);
    pendingJobStep = 0;
    followJobImage();
}

void HistoryActor::InitAbility(bool refillHp) {
    applyPendingJobStep();
    // The other sides grow one level less, so at level 1 they get no growth at all.
    growTo(side == Side::Own ? GetActorLv() : GetActorLv() - 1, 0);
    if (history->dispatch_value == 0 && side != Side::Own) applyDifficulty();

    // Comes after the scaling, so that the refill uses the scaled HP.
    if (refillHp) {
        SetCurHp(getTotalHP() < 0 ? 1 : getTotalHP());
    } else {
        setHpMp();
    }
}

/// Scripts make the computer's generals stronger or weaker through variables.
void HistoryActor::applyDifficulty() {
    // The rates below build on each other: base HP 1000 with EnemyStrength 20 and
    // EnemyAbilityPercent 10 becomes 1200, then 1320. Running this again without growTo in between
    // would scale the totals twice.
    const bool enemy = side == Side::Enemy;
    const bool fights = enemy || side == Side::Friend;
    const auto scaleHp = [&](int rate, int whole) { SetBaseHp(raised(GetBaseHp(), rate, whole)); };
    const auto scaleMp = [&](int percent) { SetBaseMp(raised(GetBaseMp(), percent, kPercent)); };
    const auto scaleAbility = [&](int index, int rate, int whole) {
        numbers_.current[index].setOrAdd(raised(currentAbility(index), rate, whole), 0);
    };
    const auto scaleEverything = [&](int percent) {
        for (int index = 0; index < AbilityValues::kCount; ++index) scaleAbility(index, percent, kPercent);
        scaleHp(percent, kPercent);
        scaleMp(percent);
    };
    const auto strengthenBase = [&](int percent) {
        constexpr int kPercentPerStep = 20;
        for (int index = 0; index < AbilityValues::kCount; ++index) {
            // Starts from half the table value, not from the present base, so a second call
            // replaces the first: 80 at 20 percent gives 40, then 48. The current abilities are
            // not touched here.
            const int half = tableAbility(qvData->dicHero[actorId], index) / 2;
            numbers_.base[index].setOrAdd(raised(half, percent, kPercent), 0);
        }
        SetBaseSpeed(jobMovement() + percent / kPercentPerStep);
    };

    if (const int percent = history->var(Var::EnemyStrength); percent != 0 && enemy) {
        strengthenBase(percent);
        scaleHp(percent, kPercent);
        scaleMp(percent);
    }
    if (const int percent = history->var(Var::AssistStrength); percent != 0 && fights) {
        strengthenBase(percent);
        if (enemy) scaleHp(percent, kPercent);
    }
    // Values below the limit switch the rate off, and 0 passes but changes nothing.
    if (const int percent = history->var(Var::EnemyAbilityPercent); percent >= -98 && enemy) scaleEverything(percent);
    if (const int percent = history->var(Var::ComputerAbilityPercent); percent >= -99) scaleEverything(percent);
    if (const int percent = history->var(Var::ComputerCombatPercent); percent >= -99) {
        for (int index : {kPower, kDefence, kIntelligence}) scaleAbility(index, percent, kPercent);
        // HP moves by one and a half times the percent: 20 makes the factor 130, so 1000 HP
        // becomes 1300.
        SetBaseHp(GetBaseHp() * truncateToInt(static_cast<float>(percent) * 1.5f + 100.0f) / kPercent);
        scaleMp(percent);
    }
    if (fights) {
        scaleHp(history->var(enemy ? Var::EnemyHpPermille : Var::FriendHpPermille), kPermille);
        // The five ability rates lie in consecutive variables, read in the order of the list
        // below, which therefore must not be rearranged.
        int variable = varNumber(enemy ? Var::EnemyAbilityPermille : Var::FriendAbilityPermille);
        for (int index : {kPower, kDefence, kIntelligence, kExplosion, kFortune}) {
            scaleAbility(index, history->var(variable++), kPermille);
        }
    }
}

void HistoryActor::updateFiveBaseAbility() {
    applyPendingJobStep();
    // Regrowing the others would wipe out their scaling by applyDifficulty.
    if (side == Side::Own) InitFiveBaseAbility();
}

/// False at the highest level. However many levels are gained, they cost the experience of one.
bool HistoryActor::gainLevels(int levels) {
    if (GetActorLv() == history->GetMaxActorLevel()) {
        exp = 0;
        return false;
    }
    // The cost is that of the level being left, so it is read before the level rises. With too
    // little experience the levels are still gained and nothing is taken.
    const int cost = modConst->getLevelExp(ModConst::kGeneralLevel, GetActorLv());
    if (exp >= cost) exp -= cost;
    SetActorLv(-1, levels);
    if (actorId == 0 && history->chess) history->chess->getStatConfig()->onUserLevelChanged(GetActorLv());

    for (int index = 0; index < AbilityValues::kCount; ++index) {
        numbers_.current[index].setOrAdd(-1, adjustAbility(jobGrowthGrade(index), baseAbility(index)) * levels);
    }
    const OccupationAttr& job = qvData->dicJob[jobId];
    SetBaseHp(-1, job.hp_up * levels);
    SetBaseMp(-1, job.mp_up * levels);
    return true;
}

void HistoryActor::levelUp() {
    // At the highest level nothing has changed, so the rebuild is spared.
    if (gainLevels(1)) UpdataGoodEffect(1);
}

void HistoryActor::levelUp(int levels) {
    // Does not rebuild the effects; that is left to the caller.
    gainLevels(levels);
}

void HistoryActor::occuUp() {
    // The ranks of a class have consecutive job ids. Nothing here checks for the last rank, so the
    // caller has to know that a higher one exists.
    ++jobId;
    followJobImage();
    history->LoadBattleActorImage(actorId);
    if (HistoryActor* inPlay = history->actor(actorId)) {
        inPlay->UpdateSkills();
        inPlay->UpdataGoodEffect(1);
    }
}

int HistoryActor::GetActorOccuType() const {
    for (int index = 0; index < qvData->dicJobClass.size(); ++index) {
        const OccupationType& jobClass = qvData->dicJobClass[index];
        // A class with jobid 10 and cval 3 covers jobs 10 to 12. A job in no class yields 0, the
        // same as the first class.
        if (jobId >= jobClass.jobid && jobId < jobClass.jobid + jobClass.cval) return index;
    }
    return 0;
}

int HistoryActor::GetActorInitialJob() const {
    return qvData->dicJobClass[GetActorOccuType()].jobid;
}

int HistoryActor::GetActorJobGrade() const {
    const int level = GetActorLv();
    // Tested from the top down, and a third limit of 0 turns grade 3 off: with limits 20, 40 and
    // 0, level 60 gives 2.
    if (modConst->THIRD_TRANSFER_LEVEL_STRICT != 0 && level >= modConst->THIRD_TRANSFER_LEVEL_STRICT) return 3;
    if (level >= modConst->SECOND_TRANSFER_LEVEL_STRICT) return 2;
    return level >= modConst->FIRST_TRANSFER_LEVEL_STRICT ? 1 : 0;
}
