/*
 * Keeps the cloud slots as records whose index tells whether they are in use. loadConfig resets
 * them to -1, and setRecord gives the first one index 0, which find then matches. loadConfig must
 * come first, since setRecord drops its input while there are no records.
 */
#include "ui/account/cloud/single/CloudFileModel.h"

#include <json/value.h>

#include <algorithm>

#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ModConst.h"

namespace {

constexpr int kCloudTime = 3;

}  // namespace

std::string TimestampToTimeString(int64_t seconds, int mode) {
    return localTimeString(seconds, mode == kCloudTime ? kMonthDayAndTime : mode);
}

void CloudFileModel::loadConfig() {
    // A negative count would turn into a huge vector size, so it is raised to 0.
    records.assign(std::max(modConst->CLOUD_SAVE_FILE_NUM, 0), {});
}

void CloudFileModel::setRecord(const Json::Value& info) {
    if (records.empty()) return;
    const int time = js::getInt(info, "time");
    // Index 0 is set even when time is 0, so find(0) then gives a record with an empty timeText.
    records.front() = {.index = 0,
                       .level = js::getInt(info, "lv"),
                       // An account without a save is described with no time, as none was made.
                       .timeText = time > 0 ? TimestampToTimeString(time, kCloudTime) : std::string(),
                       .eventName = js::getString(info, "eventName"),
                       .sceneName = js::getString(info, "sceneName"),
                       .time = time};
}

const CloudFileData* CloudFileModel::find(int slot) const {
    const auto found = std::ranges::find(records, slot, &CloudFileData::index);
    return found == records.end() ? nullptr : &*found;
}
