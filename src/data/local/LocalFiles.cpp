// The small files on this device that belong to no save. Each is a JSON array of objects; where a file holds one
// record, its last element counts.

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "data/ChessData.h"
#include "data/ConfigKeys.h"
#include "data/ModConst.h"
#include "data/tables/TableRow.h"
#include "graphics/QVImage.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

constexpr const char* kSettingsFile = "setting_flag.dat";
constexpr const char* kBannerFile = "banner.dat";
constexpr const char* kBannerImageFile = "banner.png";
constexpr const char* kCustomNamesFile = "custom_name.dat";
constexpr const char* kClearanceFile = "gameclearance_good.dat";
constexpr const char* kUserInfoFile = "user_info.dat";
constexpr const char* kCommentFile = "comment_detail.dat";

// Settings are numbered from 0 and `ShowSpeed` counts as the last. One numbered after it would be
// neither saved nor loaded until this names it instead.
constexpr int kSettingCount = static_cast<int>(Setting::ShowSpeed) + 1;

// Loading, saving and `isSettingKey` all go by this table. If a key is renamed or removed here, a
// file that still has the old key counts as damaged and is set aside whole.
constexpr config::Key<History, bool> kSettingSwitches[] = {
    {"kanbanLock", &History::kanbanLock},
    {"showForgingMov", &History::showForgingMov},
    {"has_written_token_to_saves", &History::has_written_token_to_saves},
    {"onceClose", &History::onceClose},
};

constexpr config::Key<UserCommentDetail, int> kCommentKeys[] = {
    {"is_comment", &UserCommentDetail::is_comment},     {"is_refuse", &UserCommentDetail::is_refuse},
    {"comment_year", &UserCommentDetail::comment_year}, {"comment_month", &UserCommentDetail::comment_month},
    {"comment_day", &UserCommentDetail::comment_day},
};

/// What the player hears of each file when it is damaged: what it held, and what stands in its place.
constexpr DamagedFileWords kWhatToDo[] = {
    {kSettingsFile, "settings_file_damaged"},   {kBannerFile, "banner_file_damaged"},
    {kCustomNamesFile, "custom_names_damaged"}, {kUserInfoFile, "user_info_file_damaged"},
    {kCommentFile, "comment_file_damaged"},
};

/// Null for a file that is missing, damaged or no array. A damaged one, its container too, goes aside, where what is
/// written later takes nothing of it, and the player hears of it.
Json::Value readRecords(const char* file) {
    // There are three outcomes: an array is returned as it is, a missing file has neither text nor
    // damage and gives null silently, and the rest is set aside and reported before null is
    // returned.
    const KeptFile kept = readKeptFile(file);
    Json::Value records = config::parse(kept.text);
    if (records.isArray()) return records;
    if (kept.text || kept.damaged) setAsideAndTell(file, "list", kWhatToDo);
    return Json::Value();
}

/// Null when the file holds no record.
Json::Value readRecord(const char* file) {
    const Json::Value records = readRecords(file);
    // For an empty or null list the index is -1, which must yield something that is no object.
    // `last` points into the local `records`, so the caller gets a copy.
    const Json::Value& last = js::at(records, js::size(records) - 1);
    return last.isObject() ? last : Json::Value();
}

// A failure is logged here, so callers need the result only where a later step depends on the file
// being written.
bool write(const char* file, std::string_view content) {
    const bool written = ChessWriteFile(file, content);
    if (!written) engine::log::error("could not write {}", file);
    return written;
}

bool writeRecords(const char* file, const Json::Value& records) {
    return write(file, js::dump(records) + '\n');
}

bool writeRecord(const char* file, const Json::Value& record) {
    Json::Value records;
    records.append(record);
    return writeRecords(file, records);
}

std::string settingKey(int number) {
    return fmt::format("setting_flag{}", number);
}

/// Whether the game writes the key into the settings' record: this game, or a later one, which numbers more settings.
/// A key of any other name is one whose name a changed byte has changed.
bool isSettingKey(const std::string& key) {
    constexpr std::string_view numbered = "setting_flag";
    // The number must look as `settingKey` writes it, in digits without a leading zero:
    // "setting_flag0" and "setting_flag12" pass, "setting_flag07" and a bare "setting_flag" do
    // not.
    if (key.starts_with(numbered) && key.size() > numbered.size() &&
        std::ranges::all_of(key.substr(numbered.size()), [](char c) { return c >= '0' && c <= '9'; }))
        return key.size() == numbered.size() + 1 || key[numbered.size()] != '0';
    return key == "loginTime" ||
           std::ranges::any_of(kSettingSwitches, [&](const auto& each) { return each.name == key; });
}

// Settings refused here are still saved, but loading passes over them: full screen stays at the 0
// that `loadSettingFlag` gives it, and closed adverts count only where the mod has that function.
bool isRestored(Setting which) {
    if (which == Setting::CloseAdverts) return modConst->AddCloseADFunction != 0;
    return which != Setting::FullScreen;
}

// The id is tested as an unsigned 16-bit row number, so -1 would be looked up as 65535.
bool holdsItem(const HistoryGood& slot) {
    return qvData->dicItem.inRange(static_cast<uint16_t>(slot.GetGoodID()));
}

// The order matters for coat and weapon. The level calls get only the general, so the old item's
// levels must come off while it is still in the slot, and the matching add must run after the slot
// is set to 0. A slot without a valid item is left untouched.
void takeEquipment(HistoryActor& general) {
    if (holdsItem(general.coat)) {
        history->minusActorCoatLevelOfSeid(&general);
        general.clearTempHP_MP(static_cast<int>(SEID_TYPE::Coat));
        general.coat.SetGoodID(0);
        history->addActorCoatLevelOfSeid(&general);
    }
    if (holdsItem(general.weapon)) {
        history->minusActorWeaponLevelOfSeid(&general);
        general.clearTempHP_MP(static_cast<int>(SEID_TYPE::Weapon));
        general.weapon.SetGoodID(0);
        history->addActorWeaponLevelOfSeid(&general);
    }
    if (holdsItem(general.assist)) {
        general.clearTempHP_MP(static_cast<int>(SEID_TYPE::Assist));
        general.assist.SetGoodID(0);
    }
}

}  // namespace

// The defaults are set first because every early return below leaves them standing.
void ChessData::loadSettingFlag() {
    history->setSetting(Setting::FullScreen, 0);
    history->setSetting(Setting::ShowSpeed, Speed::Slow);

    const Json::Value records = readRecords(kSettingsFile);
    const Json::Value& record = js::at(records, js::size(records) - 1);
    if (!record.isObject()) {
        // Null was already dealt with in `readRecords`; this is an array that is empty or does not
        // end in an object, which is logged but stays in place.
        if (!records.isNull()) engine::log::warn("{} holds no settings: the defaults stand", kSettingsFile);
        return;
    }
    // One unknown key condemns the whole record, since a changed name would otherwise just look
    // like a missing setting. The check runs before any value is applied, so no half-read settings
    // remain.
    if (!std::ranges::all_of(record.getMemberNames(), isSettingKey))
        return setAsideAndTell(kSettingsFile, "settings", kWhatToDo);
    for (int number = 0; number < kSettingCount; ++number) {
        const auto which = static_cast<Setting>(number);
        if (isRestored(which)) history->setSetting(which, js::getInt(record, settingKey(number)));
    }
    for (const auto& key : kSettingSwitches) history->*key.member = js::getBool(record, key.name);
    history->loginTime = js::getInt(record, "loginTime");
}

// Each key written here must pass `isSettingKey`, or the next launch sets the file aside. A new
// key therefore has to be added there too.
void ChessData::saveSettingFlag() {
    Json::Value record;
    for (int number = 0; number < kSettingCount; ++number) {
        record[settingKey(number)] = history->setting(static_cast<Setting>(number));
    }
    for (const auto& key : kSettingSwitches) record[std::string(key.name)] = history->*key.member;
    record["loginTime"] = history->loginTime;
    writeRecord(kSettingsFile, record);
}

void ChessData::loadBannerInfo() {
    const Json::Value record = readRecord(kBannerFile);
    if (record.isNull()) return;
    bannerVersion = js::getInt(record, "bannerVersion");
    bannerUrl = js::getString(record, "bannerUrl");
    bannerImage = QVImage::CreateByFileName(kBannerImageFile, kGameResource, true);
}

// The new version and address count for this run even if the image cannot be written. With version
// 3 on file and 4 arriving, a failed write leaves 4 in memory and 3 on file, so the next launch
// starts from 3 again.
void ChessData::saveBannerInfo(const std::string& imageBytes) {
    bannerVersion = bannerNewVersion;
    bannerUrl = bannerOpenUrl;

    // A version stored without its image would never be downloaded again.
    if (write(kBannerImageFile, imageBytes)) {
        Json::Value record;
        record["bannerVersion"] = bannerVersion;
        record["bannerUrl"] = bannerUrl;
        writeRecord(kBannerFile, record);
    }
    // The picture is read back from the file, not made from `imageBytes`, so this has to come
    // after the write.
    bannerImage = QVImage::CreateByFileName(kBannerImageFile, kGameResource, true);
}

// Records are added behind whatever `custom_names` already holds, so a second call would double
// them. Names are fitted to `kWidth` again, because the file may hold longer ones.
void ChessData::loadCustomName() {
    for (const Json::Value& record : readRecords(kCustomNamesFile)) {
        const auto text = [&](const char* key) {
            return tables::fitText(js::getString(record, key), CustomName::kWidth);
        };
        history->custom_names.push_back({.actor_id = static_cast<int16_t>(js::getInt(record, "actor_id")),
                                         .firstName = text("firstName"),
                                         .lastName = text("lastName"),
                                         .name = text("name")});
    }
}

void ChessData::saveCustomName() {
    // Starting as an array makes an empty list come out as `[]`. A plain null value would be read
    // back as no array and reported as damage.
    Json::Value records(Json::arrayValue);
    for (const CustomName& custom : history->custom_names) {
        Json::Value& record = records.append(Json::objectValue);
        record["actor_id"] = custom.actor_id;
        record["name"] = custom.name;
        record["firstName"] = custom.firstName;
        record["lastName"] = custom.lastName;
    }
    writeRecords(kCustomNamesFile, records);
}

// Works in two passes: the first only lists the goods and the equipment worn by the army, the
// second empties them. If the file cannot be written, the player keeps everything. An item held
// twice is listed twice.
void ChessData::saveGameClearance() {
    Json::Value records(Json::arrayValue);
    const auto list = [&](const HistoryGood& good) { records.append(Json::objectValue)["good_id"] = good.GetGoodID(); };
    for (const auto& good : history->goods) list(*good);
    for (const HistoryActor* general : history->armyActors()) {
        for (const HistoryGood* slot : {&general->coat, &general->weapon, &general->assist}) {
            if (holdsItem(*slot)) list(*slot);
        }
    }

    // The list is all that remains of the items, so they go only once it is safe.
    if (!writeRecords(kClearanceFile, records)) return;
    // The entries stay in `goods` with id 0; they are not removed from the list.
    for (const auto& good : history->goods) good->SetGoodID(0);
    for (HistoryActor* general : history->armyActors()) takeEquipment(*general);
}

void ChessData::saveUserInfo() {
    Json::Value record;
    record["stage_clear"] = 1;
    writeRecord(kUserInfoFile, record);
}

// A missing or damaged file reads as not cleared; `saveUserInfo` writes no value but 1.
bool ChessData::isStageClear() const {
    return js::getInt(readRecord(kUserInfoFile), "stage_clear") == 1;
}

void ChessData::saveCommentDetail(int isComment, int isRefuse) {
    const std::time_t now = engine::Clock::nowSeconds();
    std::tm today{};
    localtime_r(&now, &today);
    // `tm_year` counts from 1900 and `tm_mon` from 0, so March 2025 arrives as 125 and 2 and is
    // stored as 2025 and 3. The date is the device's local one, and the values must follow the
    // order of the struct's fields.
    const UserCommentDetail detail{isComment, isRefuse, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday};

    Json::Value record;
    for (const auto& key : kCommentKeys) record[std::string(key.name)] = detail.*key.member;
    writeRecord(kCommentFile, record);
}

// Each record overwrites the one before, so the last one counts. A missing or damaged file clears
// `detail`, while an empty array leaves it as the caller passed it.
void ChessData::getUserCommentDetail(UserCommentDetail* detail) const {
    const Json::Value records = readRecords(kCommentFile);
    if (records.isNull()) *detail = {};
    for (const Json::Value& record : records) {
        for (const auto& key : kCommentKeys) detail->*key.member = js::getInt(record, key.name);
    }
}
