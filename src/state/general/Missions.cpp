/*
 * Tests a general's progress against mission goals and stores how far each mission has got. Table
 * missions are addressed by index and NewMissionData by id, but both end in holds and reaches, so
 * a new kind of goal needs only one more case there. checkMission and checkNewMission only answer;
 * the caller records success with the matching setter. A stored status of 1 means completed and 2
 * means that the reward is taken.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/tables/TrainingMission.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kCompleted = 1, kRewardTaken = 2;

/// The "type" of a mission.
enum Kind {
    VariableEquals = 1,
    Level = 2,
    JobEquals = 3,
    TotalDamage = 4,
    DamageInOneBlow = 5,
    TotalKills = 6,
    SkillsUsed = 8,
    ItemsUsed = 9,
    KillsInOneAction = 10,
    Sorties = 11,
    OwnsItem = 12,
    Record13 = 13,
    Record14 = 14,
    Hp = 15,
    Mp = 16,
    FirstBaseAbility = 17,  ///< by ability index
    LastBaseAbility = 21,
    Movement = 22,
    FirstRealAbility = 23,  ///< by ability index
    LastRealAbility = 27,
};

// The range includes its last variable. A goal of 0 is met as soon as one of these variables holds
// zero.
bool isMissionValue(int goal) {
    for (int number = varNumber(Var::MissionFirst); number <= varNumber(Var::MissionLast); ++number) {
        if (history->peekVar(number) == goal) return true;
    }
    return false;
}

// The goal is the item's row + 1. Worn items are compared by good_id, the store is asked with the
// number itself. Without a row for the number only the store decides.
bool ownsItem(const HistoryActor& general, int itemNumber) {
    const GoodAttr* item = qvData->dicItem.find(itemNumber - 1);
    for (const HistoryGood* worn : {&general.weapon, &general.coat, &general.assist}) {
        if (item && worn->GetGoodID() == item->good_id) return true;
    }
    return history->haveItem(itemNumber);
}

bool reaches(HistoryActor& general, int kind, int goal) {
    if (kind >= FirstBaseAbility && kind <= LastBaseAbility) {
        // With halved abilities a stored 45 counts as 90, so goals stay on the scale of the full
        // values.
        return general.baseAbility(kind - FirstBaseAbility) * (modConst->IS_HALF_BASEABILITY == 1 ? 2 : 1) >= goal;
    }
    if (kind >= FirstRealAbility && kind <= LastRealAbility) {
        // This value passes through abilityWithState, so a raised or lowered state can decide the
        // mission.
        return general.getTotalAbiByType(AbilityCode::fromIndex(kind - FirstRealAbility)) >= goal;
    }
    switch (kind) {
        case VariableEquals: return isMissionValue(goal);
        case Level: return general.GetActorLv() >= goal;
        case JobEquals: return general.jobId + 1 == goal;
        case TotalDamage: return general.GetCurTotalHurtNum() >= goal;
        case DamageInOneBlow: return general.GetCurSingleHurtNum() >= goal;
        case TotalKills: return general.GetCurTotalKillNum() >= goal;
        case SkillsUsed: return general.GetCurUseSkillNum() >= goal;
        case ItemsUsed: return general.GetCurUseGoodNum() >= goal;
        case KillsInOneAction: return general.missionRecord10 >= goal;
        case Sorties: return general.missionRecord11 >= goal;
        case OwnsItem: return ownsItem(general, goal);
        case Record13: return general.missionRecord13 >= goal;
        // Compared without sign: a record of -1 reads as 4294967295 and meets every goal.
        case Record14: return static_cast<uint32_t>(general.missionRecord14) >= static_cast<uint32_t>(goal);
        case Hp: return general.GetCurHp() >= goal;
        case Mp: return general.GetCurMp() >= goal;
        case Movement: return general.jobMovement() + general.GetGoodsAddSpeed() >= goal;
        default: return false;
    }
}

// One met goal is enough, and an empty list is never met. The cast reads a negative 16-bit goal as
// unsigned, so -1 becomes 65535.
bool holds(HistoryActor& general, int kind, const NumberList& goals) {
    return std::ranges::any_of(goals, [&](int goal) { return reaches(general, kind, static_cast<uint16_t>(goal)); });
}

// The empty table is static because a reference to it is returned for generals without an entry.
const Table<TrainingMission::MissionType>& missionsOf(const HistoryActor& general) {
    static const Table<TrainingMission::MissionType> kNone;
    const auto* entry = qvData->dicMission ? qvData->dicMission->findHeroItem(general.actorId + 1) : nullptr;
    return entry ? entry->missions : kNone;
}

}  // namespace

int HistoryActor::getMissionStatus(int index) const {
    return index >= 0 && index < kMissionCount ? numbers_.missionStatus[index].get() : 0;
}

void HistoryActor::setMissionStatus(int index) {
    if (index >= 0 && index < kMissionCount) numbers_.missionStatus[index].set(kCompleted);
}

// The stored status plays no part here, so a mission already completed can answer true again.
bool HistoryActor::checkMission(int index) {
    const auto& mission = missionsOf(*this)[index];
    return holds(*this, mission.type, mission.value);
}

bool HistoryActor::checkNewMission(const NewMissionData* mission) {
    // Looked up with find, since operator[] would add an entry for a mission that was merely asked
    // about.
    const auto status = newMissionStatus.find(mission->mission_id);
    if (status != newMissionStatus.end() && status->second == kRewardTaken) return false;
    return holds(*this, mission->type, mission->value);
}

void HistoryActor::setNewMissionStatus(const NewMissionData* mission) {
    newMissionStatus[mission->mission_id] = kCompleted;
}

void HistoryActor::setNewMissonReward(int missionId) {
    newMissionStatus[missionId] = kRewardTaken;
}

// Marks the successor of each completed table mission as rewarded, after which checkNewMission
// refuses it. Only status 1 is carried over.
void HistoryActor::checkMissionExchange() {
    const auto& missions = missionsOf(*this);
    for (int index = 0; index < missions.size(); ++index) {
        const int successor = missions[index].mission_id;
        if (successor != 0 && getMissionStatus(index) == kCompleted) setNewMissonReward(successor);
    }
}
