/*
 * Finds completed missions, hands out their rewards and queues the notices about them. Under the
 * cultivation setting missions are only marked on the general's record. Otherwise
 * updateMissionCompletion records a finished training mission and puts it on a list, and the
 * reward follows only when notifyAll or notifyHero goes through that list. Each notice then waits
 * until update, called with the elapsed time, finds a free moment to show it.
 */
#include "screens/classic/missions/MissionSystem.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/TrainingMission.h"
#include "platform/engine/base/Immortal.h"
#include "scenes/RichLabelController.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/GlobalPrompt.h"

namespace {

using MissionType = TrainingMission::MissionType;

constexpr float kNoticeGap = 0.5f;

// Hero ids count from 1 and the history's actors from 0, so hero 7 is actor 6. The result can be
// null, and callers check it.
HistoryActor* getActor(int heroId) {
    return history->actor(heroId - 1);
}

// Abilities and goods are looked up at power - 1, so a power of 0 would mean row -1. rewardText
// reads those rows unchecked and relies on this test having passed.
bool rewardExists(const MissionType& mission) {
    if (mission.award == MissionSystem::kSpecialAbility) return qvData->dicSpid.inRange(mission.power - 1);
    return mission.award != MissionSystem::kGoods || qvData->dicItem.inRange(mission.power - 1);
}

std::string rewardText(const MissionType& mission) {
    const auto received = [](int count, const std::string& what) {
        return fmt::format("{}{}{}{}", LL("huodele"), count, LL("ge"), what);
    };
    switch (mission.award) {
        case MissionSystem::kTrainingPoints: return received(mission.power, LL("fenpeidian"));
        case MissionSystem::kSpecialEffect: return LL("xuehuile") + qvData->dicSeid.rowOrEmpty(mission.power).sename;
        case MissionSystem::kSpecialAbility: return LL("xuehuile") + qvData->dicSpid[mission.power - 1].spname;
        case MissionSystem::kGoods: return received(mission.count, qvData->dicItem[mission.power - 1].name);
        default: return {};
    }
}

}  // namespace

std::string DeleteNum(std::string text) {
    // Works byte by byte, which leaves Chinese text whole: in UTF-8 no byte of a multi-byte
    // character falls among the digits.
    std::erase_if(text, [](char c) { return c >= '1' && c <= '9'; });
    return text;
}

MissionSystem* MissionSystem::getInstance() {
    return &engine::immortal<MissionSystem>();
}

void MissionSystem::updateMissionCompletion() {
    if (modConst->NEW_PEIYANG_MISSION != 0)
        markCultivationMissions();
    else if (qvData->dicMission)
        completeTrainingMissions();
}

void MissionSystem::markCultivationMissions() {
    for (const auto& [heroId, missions] : qvData->heroMission) {
        HistoryActor* general = getActor(heroId);
        if (!general) continue;
        // Comes before the checks of this general's missions, which run on the record as this call
        // leaves it.
        general->checkMissionExchange();
        for (const auto& [id, mission] : missions)
            if (general->checkNewMission(&mission)) general->setNewMissionStatus(&mission);
    }
}

void MissionSystem::completeTrainingMissions() {
    for (const TrainingMission::MissionHero& hero : qvData->dicMission->heroes) {
        HistoryActor* general = getActor(hero.hid);
        if (!general) continue;
        // One that the general's record has no place for would be rewarded after every action.
        for (int index = 0; index < std::min(hero.missions.size(), HistoryActor::kMissionCount); ++index) {
            // A mission whose reward is not in the tables is passed over and stays unmarked.
            if (general->isMissionCompleted(index) || !rewardExists(hero.missions[index]) ||
                !general->checkMission(index))
                continue;
            // The mark keeps the next check from listing the mission again. The reward itself
            // waits for notify.
            general->setMissionStatus(index);
            completed.push_back({hero.hid, index});
        }
    }
}

void MissionSystem::notifyAll() {
    if (modConst->NEW_PEIYANG_MISSION == 1) return;
    for (Mission& mission : completed)
        if (!mission.notified) notify(mission);
}

void MissionSystem::notifyHero(int heroId) {
    if (modConst->NEW_PEIYANG_MISSION == 1) return;
    for (Mission& mission : completed)
        if (!mission.notified && mission.heroId == heroId) notify(mission);
}

void MissionSystem::notify(Mission& mission) {
    // Set before the lookup, so a mission is handled once even if its hero is not found.
    mission.notified = true;
    const TrainingMission::MissionHero* hero = qvData->dicMission->findHeroItem(mission.heroId);
    if (!hero) return;
    const MissionType& terms = hero->missions[mission.missionIndex];
    notices.push_back(DeleteNum(hero->name) + rewardText(terms));
    award(hero->hid, terms.award, terms.power, terms.count);
}

void MissionSystem::award(int heroId, int awardKind, int power, int count) {
    HistoryActor* general = getActor(heroId);
    if (!general) return;
    switch (awardKind) {
        // The meaning of power depends on the kind: a number of points, an effect, an ability or
        // an item. Only goods use count, and they go to the shared history instead of the general.
        case kTrainingPoints: return general->SetCurTrainingPoints(general->GetCurTrainingPoints() + power);
        case kSpecialEffect: return general->learnSeid(power);
        case kSpecialAbility: return general->learnSpid(power);
        case kGoods: return history->getItem(power, count);
    }
}

void MissionSystem::award(int generalIndex, int missionId) {
    // Takes an index from 0, unlike the other form: index 4 is hero 5. The reward is paid in
    // training points.
    const int heroId = generalIndex + 1;
    award(heroId, kTrainingPoints, qvData->heroMission.rowOrEmpty(heroId).rowOrEmpty(missionId).power, 1);
}

void MissionSystem::update(float dt) {
    // An empty queue holds the time at exactly the gap, so the test below returns before
    // notices.back() is reached. The first new notice then needs only one more frame, while later
    // ones wait the full gap.
    sinceLastNotice = notices.empty() ? kNoticeGap : sinceLastNotice + dt;
    if (sinceLastNotice <= kNoticeGap) return;
    // In a battle a toast would lie over the next general's menu and cells while the player gives orders; the
    // battle's own box, which goes by itself or at a tap, takes the tap before the map does.
    if (auto* battle = static_cast<BattleScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Battle))) {
        // The notice stays queued and the time is not reset, so it appears in the first frame in
        // which no other text shows.
        if (battle->talkLabel || battle->talkController->isShow()) return;
        battle->sampleRichLabel(notices.back());
    } else {
        GlobalPrompt::showGlobalPrompt(notices.back());
    }
    notices.pop_back();
    sinceLastNotice = 0;
}
