#pragma once

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>

/// One fund (ji jin) of a welfare activity: goods bought once with money that pay a reward for each login day.
struct AcFundData {
    int key = 0;      ///< The goods item of the payment catalogue.
    std::string str;  ///< Its name, on its tab.
    int64_t startTime = 0, endTime = 0;
    int64_t countdown = 0;                           ///< Milliseconds left to buy it.
    std::map<int, std::map<int, int>> levelRewards;  ///< By login day from 1: gold-mall id to count.
    std::map<int, std::string> levelTexts;

    void loadJsonData(const Json::Value& fund);
};

/// One welfare activity; kind 2 is a fund activity, the only kind with funds.
struct AcData {
    static constexpr int kFundActivity = 2;

    int aid = 0;
    int type = 0;
    std::string startTime, endTime;
    int64_t countdown = 0;
    std::string titleIMG, contentIMG;
    /// The player's state of each fund, numbered from 1 in the order of the service's names: "status" (1 bought),
    /// "loginNum" and "loginReceived".
    std::map<int, Json::Value> myGoods;

    void loadJsonData(const Json::Value& activity);
};
