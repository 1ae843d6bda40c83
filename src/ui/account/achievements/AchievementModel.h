#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// One achievement of "json/dic_achievement.json".
struct AchievementConfigData {
    static constexpr int kTreasure = 0;  ///< earned once the item `value` - 1 is owned
    static constexpr int kStage = 1;     ///< earned while the battle scene `value` - 1 is the current one

    int type = 0;
    int id = 0;
    int experience = 0;
    int value = 0;
    int image_enable = 0;   ///< names both icons
    int image_disable = 0;  ///< names nothing
    std::string name;
    std::string detail;
};

/// The definitions, and the three lists of the achievement service as they last came.
class AchievementModel {
public:
    /// Appends the file's definitions; false when it cannot be read.
    bool loadConfig();

    std::vector<AchievementConfigData> definitions;
    nlohmann::json personal;  ///< "data" of "/getgameachievement"
    nlohmann::json global;    ///< "data" of "/gameglobalachievement"
    nlohmann::json ranking;   ///< "data" of "/rankinglist"
};
