#pragma once

#include <string>

namespace Json {
class Value;
}

/// The encrypted local store "achievement.db": achievements until the server has them, and the stored account, its
/// pay record and the notifications. A getter gives false, and leaves the text alone, when there is no such item.
class AchievementsManager {
public:
    static AchievementsManager* getInstance();

    bool getAccountInfo(std::string& text);
    bool setAccountInfo(const std::string& text);
    bool getNotificationInfo(std::string& text);
    bool setNotificationInfo(const std::string& text);
    /// A copy of the visitor's number, by which a damaged "fake_phone_num" finds the account again.
    bool getVisitorPhone(std::string& text);
    bool setVisitorPhone(const std::string& text);
    bool getPayRecord(const std::string& token, std::string& text);
    bool setPayRecord(const std::string& token, const std::string& text);
    /// An item by its name, as the records that name the account keep theirs (`identity_records`).
    bool get(const std::string& item, std::string& text);
    bool set(const std::string& item, const std::string& text);

    /// Closes the store, which the next read or write opens again by the device's id as it then is.
    void close();

    /// Notes that the account has played on this device.
    void startGame(const std::string& token);

    /// Records the achievement for the player, and uploads it.
    void uploadAchievement(int id);
    /// Uploads those that the server lacks. `occasion` is 0 after a battle and 1 at the end of the story.
    void uploadAllAchievements(int occasion);
    void uploadFailData();

private:
    bool open();
    void closeIfDamaged();
    Json::Value readJson(const std::string& item);

    std::string openPath_;  ///< Empty while no store is open; kept for one found damaged, which stays closed.
    bool toldOfDamage_ = false;
};
