#pragma once

#include <functional>
#include <map>
#include <string>

#include "screens/classic/missions/TreasureHunt.h"

/// Counts what the player's generals do in a battle, reports it after a win, and holds the treasure hunt that these
/// reports feed. A general's key is his id plus 1, and so is a strategy's.
class SearchDragonsCtrl {
public:
    static SearchDragonsCtrl* getInstance();

    // ---- The running battle

    void clearSearchDragons() { battle = {}; }
    void killPeopleActor(int side, int n) { battle.m_killPeople[side] += n; }
    void KilledJobEnEmyActor(int classId, int n) { battle.m_killedJobEnEmy[classId] += n; }
    void killJobPeopleActor(int classId, int n) { battle.m_killJobPeople[classId] += n; }
    void addHeroHarm(int generalKey, int n) { battle.m_heroHarm[generalKey] += n; }
    void skillTimesActor(int generalKey, int strategyKey, int n) { battle.m_skillTimes[generalKey][strategyKey] += n; }
    void clearActionKillActor(int generalKey) { battle.m_actionKill.erase(generalKey); }
    void addActionKillActor(int generalKey, int n) { battle.m_actionKill[generalKey] += n; }
    void clearActionHeroHarmActor(int generalKey) { battle.m_actionHeroHarm.erase(generalKey); }
    void addActionHeroHarmActor(int generalKey, int n) { battle.m_actionHeroHarm[generalKey] += n; }
    void addVariableNum(int variable, int value) { battle.m_variableNum[variable] = value; }
    void addOwnHurt(int generalKey, int n) { battle.m_ownHurt[generalKey] += n; }

    struct BestAction {
        int generalKey = 0;
        int value = 0;
    };

    using Counts = std::map<int, int>;

    int getTotalKillPeople(int side) { return battle.m_killPeople[side]; }
    Counts getKilledJobEnEmy() const { return battle.m_killedJobEnEmy; }
    Counts getKillJobPeople() const { return battle.m_killJobPeople; }
    /// The switches that are set.
    Counts getVariableNum() const;
    /// Each general of the own side's battle list, and each class among them, to 1.
    static Counts getUseActor();
    static Counts getUseActorJob();
    static Counts getUseActorEquip() { return {}; }
    int getTotalHeroHarm() const;
    int getTotalOwnHurt() const;
    /// How many different strategies the general has used.
    int getSkillTimesActor(int generalKey) { return static_cast<int>(battle.m_skillTimes[generalKey].size()); }
    int getSkillTimesTotalActor() const;
    /// Among each general's latest action; a tie goes to the lower key.
    BestAction getMaxActionKillActor() const { return bestOf(battle.m_actionKill); }
    BestAction getMaxActionHeroHarmActor() const { return bestOf(battle.m_actionHeroHarm); }

    // ---- The service

    /// The statistics of the battle of that stage as one line of JSON.
    std::string StrSearchDragonsData(int gkid);
    /// Reports a won battle, under the stage that it was fought for.
    void getSearchDragonsEnd(int gkid, int cycleNum);
    /// Fetches the activity. The callback runs only when it has arrived; a caller that passes one waits on the read,
    /// and the player is told why where it did not come. Without one the read goes quietly, for the bar's badge.
    void getSearchDragonsAct(std::function<void()> callback);
    void getSearchDragonsActHod() { getSearchDragonsAct({}); }
    /// Fetches the activity quietly, as the screen stands after a claim whose answer did not come to a yes, so that it
    /// shows what the service holds, with the special goods' counts before it; `then` runs only when it has arrived.
    void readAgain(std::function<void()> then);

    void clearData() { activity = {}; }
    bool bIsRedDot() const { return activity.bIsRedDot(); }

    TreasureHunt activity;

private:
    static BestAction bestOf(const Counts& actions);
    void read(std::function<void()> callback, bool playerWaits);

    struct Statistics {
        Counts m_killPeople;      ///< By the side of the fallen.
        Counts m_killedJobEnEmy;  ///< By the class of the fallen.
        Counts m_killJobPeople;   ///< By the class of the victor.
        Counts m_heroHarm;
        std::map<int, Counts> m_skillTimes;
        Counts m_actionKill, m_actionHeroHarm;
        Counts m_variableNum;  ///< The script's switches above 255.
        Counts m_ownHurt;      ///< Hit points lost to states.
    } battle;
};
