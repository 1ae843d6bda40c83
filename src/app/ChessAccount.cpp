// The account that is stored on the device.

#include <json/value.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Log.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

// Restores the login from the account text in the achievements store, which is JSON with a token,
// a version code, an upload flag and a result code. An older installation's file is first moved
// into that store, so the check reads from one place. A token found there goes to the game's data,
// the HTTP manager, the store and analytics before the verdict, so it takes effect even when the
// check returns false.
constexpr const char* kOldAccountFile = "account.info";
constexpr int kLoginSucceeded = 100, kNoResultCode = -999;
constexpr std::size_t kShortestToken = 30, kLongToken = 100;

/// Moves the file of an older installation into the store, and keeps it until the store gives it back. A damaged one
/// goes aside, for support to read. Whether there was one to move.
bool migrateOldFile() {
    const KeptFile kept = readKeptFile(kOldAccountFile);
    if (kept.damaged) {
        engine::log::warn("{} gives no account: it is kept as {}", kOldAccountFile,
                          setDamagedFileAside(keptFilePath(kOldAccountFile)));
        tellOfDamagedFile(kOldAccountFile, LL("old_account_file_damaged"));
    }
    if (!kept.text) return false;
    auto* store = AchievementsManager::getInstance();
    store->setAccountInfo(*kept.text);
    // The old file goes only once the store returns the identical text; otherwise it stays, and
    // the next check moves it again.
    if (std::string stored; store->getAccountInfo(stored) && stored == *kept.text) ChessRemoveFile(kOldAccountFile);
    return true;
}

void reportDamagedAccount() {
    analytics::post("login_data", {{"login_data_error", "登录游戏数据异常"}});
    online::showAndQuit(LL("yonghushujuyichang"));
}

void useToken(const std::string& token) {
    qvData->playerToken = qvData->loadedSaveToken = token;
    HttpManager::getInstance()->setToken(token);
    AchievementsManager::getInstance()->startGame(token);
    host::AnalyticsSink::current().login(Chess::getInstance()->getStatConfig()->getAccountName());
}

/// For analytics, which never see the token itself.
const char* describeToken(const std::string& token) {
    if (token.empty()) return "token是空的";
    // The empty case must come first, as front() needs at least one character.
    if (token.front() == '\v') return "token是vt";
    return token.size() < kLongToken ? "token长度小于100" : "long";
}

}  // namespace

bool Chess::checkAccount() {
    const bool migrated = migrateOldFile();
    qvData->loadedSaveToken.clear();

    std::string text;
    if (!AchievementsManager::getInstance()->getAccountInfo(text)) return false;
    Json::Value account;
    if (!js::parse(text, account)) {
        // Unreadable text halts play only if it was moved over in this very call; otherwise it
        // merely counts as no login.
        if (migrated) {
            isDataValid = false;
            reportDamagedAccount();
        }
        return false;
    }

    analytics::Properties report{{"login_data_check", "登录游戏数据状态检测"}};
    const Json::Value& storedToken = js::member(account, "token");
    if (storedToken.isString()) useToken(storedToken.asString());
    // Without a token string in the account, this is whatever playerToken held before, since only
    // loadedSaveToken was cleared above.
    const std::string token = qvData->playerToken;
    report["token"] = storedToken.isString() ? "found" : "db里没有";
    report["qvdata_token"] = describeToken(token);
    // Unless verCode is an integer, payRecordVer keeps its value and the report omits it.
    if (const Json::Value& version = js::member(account, "verCode"); version.isInt()) {
        report["verCode"] = qvData->payRecordVer = version.asInt();
    }
    if (const Json::Value& failed = js::member(account, "isUpFail"); failed.isBool()) {
        report["isUpFail"] = qvData->isUpFail = failed.asBool();
    }
    const Json::Value& storedResult = js::member(account, "result_code");
    const int result = storedResult.isInt() ? storedResult.asInt() : kNoResultCode;
    report["result_code"] = result;
    analytics::post("login_data", std::move(report));

    // With result 100, a token of 30 characters passes and one of 29 fails. The length test also
    // keeps front() from an empty token.
    return token.size() >= kShortestToken && token.front() != '\v' && result == kLoginSucceeded;
}
