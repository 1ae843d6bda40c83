/*
 * Keeps two separate records. The versioned key list lives in AchievementsManager's store as JSON
 * and is loaded, merged and written back by updateConfig. The seen and new states live in
 * UserDefault under names built by stateKey, which for the two bonus codes include the current
 * index. activityData sets those indexes, so it decides which bonus later reads and writes refer
 * to.
 */
#include "ui/common/notices/NotificationModel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "platform/engine/system/UserDefault.h"
#include "ui/account/achievements/AchievementsManager.h"

using engine::UserDefault;
using nlohmann::json;

namespace {

enum ActivityType { kShare = 1, kSignIn = 4, kOtherSignIn = 5 };

}  // namespace

bool NotificationModel::reloadConfig() {
    dataList.clear();
    std::string text;
    AchievementsManager::getInstance()->getNotificationInfo(text);
    // With nothing stored, the list just cleared is written out as an empty one.
    if (text.empty()) return saveConfig();
    json document;
    js::parse(text, document);
    for (const json& entry : js::getArray(document, "data"))
        dataList.push_back({js::getString(entry, "key"), js::getInt(entry, "version"), js::getBool(entry, "value")});
    return true;
}

bool NotificationModel::saveConfig() const {
    json entries = json::array();
    for (const NotificationData& entry : dataList)
        entries.push_back({{"key", entry.key}, {"value", entry.value}, {"version", entry.version}});
    return AchievementsManager::getInstance()->setNotificationInfo(js::dump(json{{"data", entries}}));
}

// The list is the store's, which outlives this model's copy of it: the versions rise from what is stored now.
void NotificationModel::updateConfig(const json& document) {
    // Without data the store is neither read nor rewritten.
    if (js::member(document, "data").is_null()) return;
    reloadConfig();
    for (const json& entry : js::getArray(document, "data"))
        updateVersion(js::getString(entry, "key"), js::getInt(entry, "version"));
    saveConfig();
}

void NotificationModel::updateVersion(const std::string& key, int version) {
    const auto known = std::ranges::find(dataList, key, &NotificationData::key);
    // A new key enters with value true. A known key keeps its value and takes the higher version:
    // stored 5 and sent 3 stays 5.
    if (known == dataList.end())
        dataList.push_back({key, version, true});
    else
        known->version = std::max(known->version, version);
}

std::string NotificationModel::getNameByType(int code) {
    constexpr const char* kNames[] = {"ePublicNotice", "eSign", "eWXShare", "eAchievement", "null"};
    // The cast turns a negative code into a huge number, so one comparison covers both ends of the
    // range.
    return static_cast<size_t>(code) < std::size(kNames) ? kNames[code] : "";
}

std::string NotificationModel::stateKey(NotifyCode code) const {
    switch (code) {
        // With signIndex 3 the key is "eSign3", so each position has a state of its own.
        case NotificationView::eSign: return getNameByType(code) + std::to_string(signIndex);
        case NotificationView::eWXShare: return getNameByType(code) + std::to_string(shareIndex);
        case NotificationView::ePublicNotice:
        case NotificationView::eAchievement: return getNameByType(code);
    }
    return {};
}

void NotificationModel::setNotification(NotifyCode code, int state) {
    const std::string key = stateKey(code);
    const bool isBonus = code == NotificationView::eSign || code == NotificationView::eWXShare;
    // Only the two bonus codes are held at seen; a public notice or an achievement can become new
    // again.
    if (key.empty() || (isBonus && UserDefault::getInt(key) == kSeen)) return;
    UserDefault::setInt(key, state);
}

bool NotificationModel::getNotification(NotifyCode code) const {
    const std::string key = stateKey(code);
    return !key.empty() && UserDefault::getInt(key) == kNew;
}

void NotificationModel::activityData(const json& answer) {
    // Cleared first, so that an answer without claimable bonuses does not leave the last answer's
    // positions behind.
    signIndex = shareIndex = 0;
    for (const json& activity : js::getArray(answer, "results")) {
        const int type = js::getInt(activity, "type");
        if (type != kShare && type != kSignIn && type != kOtherSignIn) continue;
        int position = 0;
        for (const json& bonus : js::getArray(activity, "bouns")) {
            // Counted before the test, so bonuses that cannot be claimed also take a number.
            ++position;
            if (!js::getBool(bonus, "can_lingqu")) continue;
            (type == kShare ? shareIndex : signIndex) = position;
            // The index must be set before this call, as stateKey reads it. If the first and third
            // sign-in bonuses are claimable, "eSign1" and "eSign3" are marked in turn and
            // signIndex ends at 3.
            setNotification(type == kShare ? NotificationView::eWXShare : NotificationView::eSign, kNew);
        }
    }
}
