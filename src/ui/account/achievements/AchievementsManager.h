#pragma once

#include <string>

/// The encrypted local store of achievements, which also keeps the stored account.
class AchievementsManager {
public:
    static AchievementsManager* getInstance();

    void setAccountInfo(const std::string& text);
};
