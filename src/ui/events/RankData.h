#pragma once

#include <json/value.h>

#include <functional>

/// The requests of the leaderboards.
class RankData {
public:
    static void getRankList(std::function<void(Json::Value&)> callback);
};
