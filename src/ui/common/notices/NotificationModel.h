#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ui/common/notices/NotificationView.h"

struct NotificationData {
    std::string key;
    int version = 0;
    bool value = false;
};

/// What the player has not seen yet, kept across runs.
class NotificationModel {
public:
    using NotifyCode = NotificationView::NotifyCode;
    enum State { kNothing = 0, kNew = 1, kSeen = 2 };

    /// Appends the stored list of versioned keys.
    bool reloadConfig();
    bool saveConfig() const;
    void updateConfig(const nlohmann::json& document);
    void updateVersion(const std::string& key, int version);

    /// A bonus that has been seen stays so.
    void setNotification(NotifyCode code, int state);
    bool getNotification(NotifyCode code) const;
    static std::string getNameByType(int code);
    /// Marks every claimable bonus of the share server's answer.
    void activityData(const nlohmann::json& answer);

    std::vector<NotificationData> dataList;
    /// The last claimable bonus, counted from 1; 0 for none.
    int signIndex = 0, shareIndex = 0;

private:
    /// Empty for a code that has no state.
    std::string stateKey(NotifyCode code) const;
};
