#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Json {
class Value;
}

enum STORE_TYPE : int { STORE_BANNED = 1, STORE_CLOUD = 2, STORE_NONE = 3, STORE_LOCAL = 4 };

/// What the cloud store knows of one slot.
struct StoreData {
    std::string id, qvid;
    int index = 0;  ///< The slot's number.
    int lv = 0;
    std::string battleName, chapterName, timeText;
    int curRound = 0, gameState = 0;
    std::string eventName, sceneName, saveFile;
    std::string fileMd5;     ///< Empty without a cloud copy.
    int64_t updateTime = 0;  ///< When the service took the copy, in milliseconds since 1970.
    /// When the copy was saved, as its file says, in milliseconds since 1970; where the service has no such time, as
    /// for a copy that it took before it kept one, when it took the copy.
    int64_t savedAt = 0;
    bool ban = false;
};

/// Month, day and time of day in UTC.
std::string storeTimeText(int64_t millis);
/// The same in the device's zone, as the player's own saves show their times.
std::string localStoreTimeText(int64_t millis);

/// The account's cloud records, and whether it may use the store at all. Until the service has answered in this run,
/// the answer that this device last had stands, so that a game started without a network reads and writes the same
/// save files as the game before it; where the settings hold no answer, the saves of the newer kind on the device do.
class StoreModel {
public:
    /// Replaces the record of the slot that it names.
    void addStore(const Json::Value& record);
    void clear() { stores.clear(); }

    void setPermission(bool value);
    /// Whether the service has answered in this run.
    bool permissionAnswered() const { return answered; }
    bool uploadStorePermission() const { return hasPermission(); }
    bool downloadStorePermission() const { return hasPermission(); }

    /// An empty record for a slot that has none, and always for the automatic save.
    StoreData storeIndex(int slot) const;
    bool isBan(int slot) const { return storeIndex(slot).ban; }
    bool isCloud(int slot) const { return !storeIndex(slot).fileMd5.empty(); }
    STORE_TYPE storeType(int slot) const {
        return !isCloud(slot) ? STORE_NONE : isBan(slot) ? STORE_BANNED : STORE_CLOUD;
    }

private:
    bool hasPermission() const;

    std::map<int, StoreData> stores;
    bool permission = false, answered = false;
    /// Looked for once, when no answer is kept.
    mutable std::optional<bool> deviceHoldsNewSaves;
};
