/*
 * Keeps a flat copy of the chosen boss's entry from the shared world-boss list, answers questions
 * about time and challenges from that copy, and posts the buy, sweep and refresh requests.
 * `setBossID` comes first, since the copy is empty before it and the sweep takes its boss ID from
 * the copy. A good refresh writes the new HP and challenges to the list entry as well as the copy,
 * so a later `updateData` does not bring the old figures back.
 */
#include "ui/events/world_boss/WorldBossData.h"

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/system/Clock.h"

namespace {

constexpr int kListed = 1, kBought = 0, kRefreshed = 1;

Json::Value& bossList() {
    return qvData->replies->worldBossList;
}

/// The list's entry of the boss; null when the list is not a good one or lacks it.
Json::Value* entryOf(int bossId) {
    // The pointer handed out leads into the shared list itself, so writing through it changes the
    // list; it must not be kept once the list is replaced.
    Json::Value& list = bossList();
    if (js::getInt(list, "status") != kListed || !list["list"].isArray()) return nullptr;
    for (Json::Value& boss : list["list"])
        if (js::getInt(boss, "id") == bossId) return &boss;
    return nullptr;
}

/// The signed fields of the sweep and the refresh.
nlohmann::json signedBody(int bossId) {
    const std::string token = qvData->playerToken, package = online::packageName();
    const int platform = qvData->getPlatform();
    // The digest is taken over this exact text, so the order and spelling of the three fields
    // count.
    const std::string checked =
        "gameToken=" + token + "&gamePackage=" + package + "&platform=" + std::to_string(platform);
    return {{"gameToken", token},
            {"gamePackage", package},
            {"platform", platform},
            {"bossID", bossId},
            {"validateCode", ChessMD5::ToKqMD5(checked)}};
}

void post(const char* path, nlohmann::json body, HttpManager::JsonCallback reply) {
    HttpManager::getInstance()->postJson(path, std::move(body), std::move(reply), settings::get(settings::kApiHost));
}

}  // namespace

void WorldBossData::setBossID(int id) {
    // The ID is set first because `updateData` looks the entry up by it.
    curBossId = id;
    updateData();
}

void WorldBossData::updateData() {
    const Json::Value* boss = entryOf(curBossId);
    if (!boss || !boss->isObject()) return;
    for (const std::string& key : boss->getMemberNames()) {
        const Json::Value& value = (*boss)[key];
        if (value.isArray() || value.isObject()) continue;
        // Strings and numbers that pass as double or unsigned stay as they are; what is left, such
        // as a bool or a null, becomes an int.
        showData[key] = value.isString() || value.isDouble() || value.isUInt() ? value : Json::Value(js::asInt(value));
    }
}

int WorldBossData::getLeftFightNums() const {
    return js::getInt(showData, "userTodayLeftNum");
}

int64_t WorldBossData::getLeftTime() const {
    // The end is read as 32 unsigned bits, so a second count past 2,147,483,647 that came as a
    // negative number still counts as a late date.
    return static_cast<int64_t>(static_cast<uint32_t>(js::getInt64(showData, "end_time"))) -
           engine::Clock::nowSeconds();
}

std::string WorldBossData::getLeftStr() const {
    // An event that is over shows zeros rather than negative parts; 93,780 seconds left give 1
    // day, 2 hours and 3 minutes.
    const int64_t left = std::max<int64_t>(getLeftTime(), 0);
    const TimeSpan span = splitSeconds(left);
    return checkedFormat("%d%s%d%s%d%s", static_cast<int>(span.days), LL("tian"), static_cast<int>(span.hours),
                         LL("xiaoshi"), static_cast<int>(span.minutes), LL("fen"));
}

void WorldBossData::buyNum(int, std::function<void(const nlohmann::json& reply)> done) {
    post("/worldboss/buyNum", nullptr, [done = std::move(done)](const ServiceReply& reply) {
        if (reply.code() == kBought && done) done(reply.body());
    });
}

void WorldBossData::saodang(int, std::function<void(const ServiceReply& reply)> done) {
    post("/worldboss/saodang", signedBody(js::getInt(showData, "id")), std::move(done));
}

void WorldBossData::refreshWorldBoss(int bossId, std::function<void(double hp)> done) {
    // The handler holds `this` until the reply, so this object must outlive the request.
    post("/worldboss/get", signedBody(bossId), [this, bossId, done = std::move(done)](const ServiceReply& reply) {
        if (reply.code() != kRefreshed) return;
        const nlohmann::json& message = js::member(reply.body(), "message");
        const double hp = js::getDouble(message, "boss_cur_hp");
        // The figures are stored before `done` runs, so the callback already finds them here.
        updateBossInfo(bossId, hp, js::getInt(message, "userTodayLeftNum"));
        if (done) done(hp);
    });
}

void WorldBossData::updateBossInfo(int, double hp, int leftNum) {
    Json::Value* boss = entryOf(curBossId);
    // Without a good list nothing is stored; with a good list that lacks the boss, the copy alone
    // is updated.
    if (js::getInt(bossList(), "status") != kListed) return;
    if (boss) {
        (*boss)["boss_cur_hp"] = hp;
        (*boss)["userTodayLeftNum"] = leftNum;
    }
    showData["boss_cur_hp"] = hp;
    showData["userTodayLeftNum"] = leftNum;
}
