#pragma once

#include <string>
#include <vector>

namespace Json {
class Value;
}

/// What the service tells of the cloud save.
struct CloudFileData {
    int index = -1;  ///< Counted from 0; -1 while the slot holds no save.
    int level = 0;
    std::string timeText, eventName, sceneName;
    int time = 0;

    std::string description() const { return sceneName + " " + eventName; }
};

/// The cloud slots, of which the service only ever fills the first.
class CloudFileModel {
public:
    /// Makes every slot unused.
    void loadConfig();
    /// Fills the first slot from a reply's description of the save.
    void setRecord(const Json::Value& info);
    /// Null for an unused slot.
    const CloudFileData* find(int slot) const;

    std::vector<CloudFileData> records;
};

/// In the player's zone, as his own saves show their times. The modes are those of `TimeTextMode`, and 3 for the cloud
/// screens.
std::string TimestampToTimeString(int64_t seconds, int mode);
