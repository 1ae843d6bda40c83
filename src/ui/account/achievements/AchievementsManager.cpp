#include "ui/account/achievements/AchievementsManager.h"

#include <json/value.h>

#include <algorithm>
#include <utility>

#include "app/Localization.h"
#include "core/DamagedFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/store/EncryptedDatabase.h"
#include "net/store/LocalStorage.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/account/login/IdentityRecords.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

constexpr const char* kAccountItem = "account.info";
constexpr const char* kNotificationItem = "notificationjson";
constexpr const char* kStartedItem = "startGame";
constexpr const char* kVisitorPhoneItem = "visitorPhone";

std::string payRecordItem(const std::string& token) {
    return "payrecord." + sha256Hex(token);
}

/// An object: the achievement's id to {"time", "uploaded"}.
std::string achievementsItem() {
    return "achievements." + online::packageName() + "." + sha256Hex(qvData->playerToken);
}

}  // namespace

AchievementsManager* AchievementsManager::getInstance() {
    return &engine::immortal<AchievementsManager>();
}

// A store that doesn't open is left alone, unlike the response cache: it may hold the only key to a visitor's account.
// The store is the writable folder's: a game given another folder reads and writes the one kept there.
bool AchievementsManager::open() {
    const std::string path = engine::FileUtils::getWritablePath() + "achievement.db";
    if (openPath_ == path) return true;
    // A store that waits for the service to name the id that opens it is neither opened, which would tell it as
    // damaged, nor begun anew in its place.
    if (identity_records::storeWaitsForItsId()) return false;
    if (!openPath_.empty()) QVlocalStorageFree();
    openPath_.clear();
    for (const std::string& key : EncryptedDatabase::keyCandidates()) {
        if (!QVlocalStorageInit(key, path)) continue;
        openPath_ = path;
        return true;
    }
    engine::log::warn("cannot open the achievements store");
    // A store that is there and does not open is damaged, a folder in its place too. It may name the player's account,
    // so he hears of it, once a run, and it stays as it is.
    if (!std::exchange(toldOfDamage_, true) && holdsAnything(path))
        tellOfDamagedFile("achievement.db", LL("achievements_store_damaged"));
    return false;
}

void AchievementsManager::close() {
    if (!std::exchange(openPath_, {}).empty()) QVlocalStorageFree();
}

bool AchievementsManager::get(const std::string& item, std::string& text) {
    std::string stored;
    if (!open()) return false;
    const bool read = QVlocalStorageGetItem(item, stored);
    if (!read) closeIfDamaged();
    if (!read || stored.empty()) return false;
    text = std::move(stored);
    return true;
}

bool AchievementsManager::set(const std::string& item, const std::string& text) {
    if (!open()) return false;
    if (QVlocalStorageSetItem(item, text)) return true;
    closeIfDamaged();
    return false;
}

// A store that opens and fails further in, as at a damaged page, is as damaged as one that does not open: the player
// hears of it, and for the rest of the run it is left as it is, read and written no more.
void AchievementsManager::closeIfDamaged() {
    if (!QVlocalStorageDamaged()) return;
    QVlocalStorageFree();
    engine::log::warn("the achievements store is damaged: it is left as it is");
    if (!std::exchange(toldOfDamage_, true)) tellOfDamagedFile("achievement.db", LL("achievements_store_damaged"));
}

Json::Value AchievementsManager::readJson(const std::string& item) {
    std::string text;
    Json::Value value;
    if (get(item, text)) js::parse(text, value);
    return value;
}

bool AchievementsManager::getAccountInfo(std::string& text) {
    return get(kAccountItem, text);
}

bool AchievementsManager::setAccountInfo(const std::string& text) {
    return set(kAccountItem, text);
}

bool AchievementsManager::getNotificationInfo(std::string& text) {
    return get(kNotificationItem, text);
}

bool AchievementsManager::setNotificationInfo(const std::string& text) {
    return set(kNotificationItem, text);
}

bool AchievementsManager::getVisitorPhone(std::string& text) {
    return get(kVisitorPhoneItem, text);
}

bool AchievementsManager::setVisitorPhone(const std::string& text) {
    return set(kVisitorPhoneItem, text);
}

bool AchievementsManager::getPayRecord(const std::string& token, std::string& text) {
    return get(payRecordItem(token), text);
}

bool AchievementsManager::setPayRecord(const std::string& token, const std::string& text) {
    return set(payRecordItem(token), text);
}

void AchievementsManager::startGame(const std::string& token) {
    Json::Value started = readJson(kStartedItem);
    if (token.empty() || std::find(started.begin(), started.end(), Json::Value(token)) != started.end()) return;
    started.append(token);
    set(kStartedItem, js::dump(started));
}

void AchievementsManager::uploadAchievement(int id) {
    Json::Value earned = readJson(achievementsItem());
    const std::string key = std::to_string(id);
    if (!js::has(earned, key)) {
        earned[key]["time"] = engine::Clock::nowMillis();
        set(achievementsItem(), js::dump(earned));
    }
    uploadFailData();
}

void AchievementsManager::uploadAllAchievements(int) {
    uploadFailData();
}

void AchievementsManager::uploadFailData() {
    if (qvData->playerToken.empty()) return;
    const std::string item = achievementsItem();
    const Json::Value earned = readJson(item);
    Json::Value pending;
    for (const std::string& id : earned.getMemberNames())
        if (!js::getBool(earned[id], "uploaded")) pending[id] = earned[id]["time"];
    if (pending.empty()) return;

    FormPost form(online::apiAddress("/uploadachievement"), "Upload_Achievement");
    form.addPlayer().add("achievements", js::dump(pending)).signKq();
    form.send([this, item, pending](const FormReply& reply) {
        if (reply.code() != 1) return;
        Json::Value stored = readJson(item);
        for (const std::string& id : pending.getMemberNames()) stored[id]["uploaded"] = true;
        set(item, js::dump(stored));
    });
}
