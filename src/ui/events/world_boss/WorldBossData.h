#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "json/value.h"

class ServiceReply;

/// What the older world-boss screen shows: the chosen boss's entry of the service's world-boss list, and its three
/// requests.
class WorldBossData {
public:
    int getCurBossID() const { return curBossId; }
    /// Chooses the boss and copies its entry.
    void setBossID(int id);
    /// Copies the plain members of the current boss's list entry over what is held; nothing is ever removed.
    void updateData();
    Json::Value getShowData() const { return showData; }

    int getLeftFightNums() const;
    /// Seconds to the end of the event; negative once it is over.
    int64_t getLeftTime() const;
    /// Days, hours and minutes left.
    std::string getLeftStr() const;

    /// Buys challenges; `done` hears only a reply of status 0.
    void buyNum(int count, std::function<void(const nlohmann::json& reply)> done);
    /// Sweeps the boss; `done` hears every reply.
    void saodang(int count, std::function<void(const ServiceReply& reply)> done);
    /// The boss's HP and challenges anew; `done` hears the HP of a reply of status 1.
    void refreshWorldBoss(int bossId, std::function<void(double hp)> done);
    void updateBossInfo(int bossId, double hp, int leftNum);

private:
    int curBossId = 0;
    Json::Value showData{Json::objectValue};
};
