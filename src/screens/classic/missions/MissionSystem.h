#pragma once

#include <string>
#include <vector>

/// Checks the generals' missions. A training mission is rewarded and announced here; a cultivation (pei yang)
/// mission is only marked, and its reward is claimed on the cultivation screen. Hero ids count from 1.
class MissionSystem {
public:
    enum Award { kTrainingPoints = 1, kSpecialEffect = 2, kSpecialAbility = 3, kGoods = 4 };

    static MissionSystem* getInstance();

    void updateMissionCompletion();
    /// Rewards and announces what has been completed since the last time.
    void notifyAll();
    void notifyHero(int heroId);

    static void award(int heroId, int awardKind, int power, int count);
    /// The reward of a cultivation mission.
    static void award(int generalIndex, int missionId);

    /// Shows the waiting notices, newest first, half a second apart.
    void update(float dt);

private:
    struct Mission {
        int heroId;
        int missionIndex;
        bool notified = false;
    };

    static void markCultivationMissions();
    void completeTrainingMissions();
    void notify(Mission& mission);

    std::vector<Mission> completed;
    std::vector<std::string> notices;
    float sinceLastNotice = 0;
};

/// The text without the digits 1 to 9, which tell generals of one name apart.
std::string DeleteNum(std::string text);
