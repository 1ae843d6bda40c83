/*
 * Turns the service's JSON records into one entry per slot and answers lookups with copies of
 * them. What an entry holds depends on the permission in force while it is added, so setPermission
 * has to run before addStore for the digest and the ban to be kept. A later change of permission
 * leaves the entries already stored as they are.
 */
#include "ui/account/cloud/store/StoreModel.h"

#include <fmt/format.h>
#include <json/value.h>

#include <array>
#include <ctime>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "state/GameModes.h"
#include "state/save/DHistoryParser.h"

namespace {

constexpr int64_t kMillisPerSecond = 1000;
constexpr const char* kLastPermission = "cloud_store_permission";

std::string localTimeText(int64_t seconds, const char* format) {
    const std::time_t time = seconds;
    std::tm fields{};
    if (!localtime_r(&time, &fields)) return {};
    // Room for 15 characters and the terminator; strftime returns 0 for a longer result, which
    // gives an empty string.
    std::array<char, 16> text{};
    return {text.data(), std::strftime(text.data(), text.size(), format, &fields)};
}

bool anyNewSaveOnDevice() {
    for (int slot = SaveSlot::FirstNumbered; slot <= SaveSlot::PerRound; ++slot)
        if (ChessFile::isFileExist(
                ChessFile::getResourcePath(DHistoryParser::slotFileName(slot, true), true, kGameResource)))
            return true;
    return false;
}

}  // namespace

std::string storeTimeText(int64_t millis) {
    const int64_t seconds = millis / kMillisPerSecond;
    return fmt::format("{}{}{}{} {}", TimetFormatStr(seconds, "%m"), LL("month"), TimetFormatStr(seconds, "%d"),
                       LL("day"), TimetFormatStr(seconds, "%R"));
}

std::string localStoreTimeText(int64_t millis) {
    const int64_t seconds = millis / kMillisPerSecond;
    return fmt::format("{}{}{}{} {}", localTimeText(seconds, "%m"), LL("month"), localTimeText(seconds, "%d"),
                       LL("day"), localTimeText(seconds, "%R"));
}

void StoreModel::addStore(const Json::Value& record) {
    engine::log::info("addStore: {}", js::dump(record));
    StoreData data{.id = js::getLooseString(record, "id"),
                   .qvid = js::getLooseString(record, "qvid"),
                   .index = js::getInt(record, "index"),
                   .lv = js::getInt(record, "lv"),
                   .battleName = js::getString(record, "battleName"),
                   .chapterName = js::getString(record, "chapterName"),
                   .curRound = js::getInt(record, "curRound"),
                   .gameState = js::getInt(record, "gameState"),
                   .eventName = js::getString(record, "eventName"),
                   .sceneName = js::getString(record, "sceneName"),
                   .saveFile = js::getString(record, "saveFile"),
                   .updateTime = js::getInt64(record, "updateTime")};
    data.savedAt = js::getInt64(record, "saveTime", data.updateTime);
    // A zero or negative time counts as none: saveTime 0 with updateTime 5000 gives savedAt 5000.
    if (data.savedAt <= 0) data.savedAt = data.updateTime;
    data.timeText = localStoreTimeText(data.savedAt);
    // Without permission the digest stays empty and the ban false, so isCloud denies the slot and
    // storeType gives STORE_NONE.
    if (hasPermission()) {
        data.fileMd5 = js::getString(record, "fileMd5");
        data.ban = js::getBool(record, "ban");
    }
    stores[data.index] = data;
}

void StoreModel::setPermission(bool value) {
    permission = value;
    answered = true;
    engine::UserDefault::setBool(kLastPermission, value);
}

bool StoreModel::hasPermission() const {
    if (answered) return permission;
    // Settings that were lost or damaged hold no answer: the saves on the device tell which files it wrote.
    const bool kept = engine::UserDefault::getBool(kLastPermission, false);
    // Reading the key with both defaults tells a stored no from a missing one: a stored false
    // reads false twice and returns here, while a missing key reads false, then true, and goes on
    // to the files.
    if (kept || !engine::UserDefault::getBool(kLastPermission, true)) return kept;
    // The result is kept for the model's lifetime, so a newer save written later in the run does
    // not switch the permission midway.
    if (!deviceHoldsNewSaves) deviceHoldsNewSaves = anyNewSaveOnDevice();
    return *deviceHoldsNewSaves;
}

StoreData StoreModel::storeIndex(int slot) const {
    const auto found = stores.find(slot);
    // The automatic save's record may be in the map, yet it reads as empty here, so isBan and
    // isCloud are false for it.
    return found == stores.end() || slot == SaveSlot::Auto ? StoreData() : found->second;
}
