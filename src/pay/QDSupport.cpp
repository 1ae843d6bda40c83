/*
 * Carries JSON between the game and the channel's SDK. Outgoing commands are objects with a
 * `name`; they go to `qvPlatformCall`, except the one for events of the role, which is returned to
 * the caller as text. Incoming login data is stored with a flag that it has arrived, pay results
 * go on to `StatConfig`, and other messages are told apart by name on the main thread. The
 * manifest's switches are read anew at each query, while ids and role figures are what the setters
 * last stored.
 */
#include "pay/QDSupport.h"

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"

namespace {

bool isSwitchedOn(const char* name) {
    const std::string value = getApplicationMetaStr(name);
    // The comparison is exact: `TRUE` or an empty text counts as off.
    return value == "1" || value == "true";
}

}  // namespace

QDSupport* QDSupport::getInstance() {
    return &engine::immortal<QDSupport>();
}

std::string QDSupport::getSdkName() const {
    return getApplicationMetaStr("SDK_NAME");
}

bool QDSupport::getNetSDK() const {
    return isSwitchedOn("NET_SDK");
}

bool QDSupport::getCloseLogin() const {
    return isSwitchedOn("CLOSE_LOGIN");
}

void QDSupport::setLoginInfo(const std::string& json) {
    Json::Value info;
    // Text that is no JSON object is logged and dropped; the earlier login data and the flag stay
    // as they were.
    if (!js::parse(json, info) || !info.isObject()) return qdLog("the login data is no JSON object");
    // Stored before the flag is raised, so code that reacts to the flag finds the new data.
    loginInfo_ = std::move(info);
    setLoginOKOccour(true);
}

void QDSupport::setLoginOKOccour(bool arrived) {
    loginArrived_ = arrived;
    engine::log::info("setLoginOKOccour {}", int{arrived});
}

std::string QDSupport::getYijieQDUserID() const {
    return getNetSDK() ? channelUserId_ : "danji";
}

std::string QDSupport::getTDAccountID() const {
    return StatConfig::getInstance() ? StatConfig::getInstance()->getLocalAccountId() : "";
}

std::string QDSupport::getDataForSDKAnalys(const std::string& flag, int level) const {
    Json::Value command;
    command["name"] = "submitExtendData";
    // One value serves as account id, role id and role name.
    command["accountId"] = command["roleId"] = command["roleName"] = HttpManager::getInstance()->channel.visitorphone;
    command["vip"] = 0;
    command["guildName"] = "";
    command["level"] = level == -1 ? roleLevel_ : level;
    command["flag"] = flag;
    command["createdAt"] = roleCreateTime_;
    command["roleLevelMTime"] = roleLevelModifyTime_;
    return command.toStyledString();
}

void QDSupport::verifyRealName(const Json::Value& fields) const {
    // Works on a copy, and `name` is set last so that it wins over a field of that name from the
    // caller. Anything but an object is replaced by a null value, because jsoncpp takes a string
    // key only on an object or a null.
    Json::Value command = fields.isObject() ? fields : Json::Value();
    command["name"] = "verifyRealName";
    qvPlatformCall(js::dump(command));
}

void QDSupport::startSDKPay(const std::string& orderNo, const std::string& subject, const std::string& description,
                            int price) const {
    Json::Value command;
    command["name"] = "startSDKPay";
    command["orderNo"] = orderNo;
    command["subject"] = subject;
    command["description"] = description;
    command["price"] = price;
    qvPlatformCall(js::dump(command));
}

void QDSupport::SDKPayResult(const std::string& json) {
    Json::Value result;
    js::parse(json, result);
    const std::string orderNo = js::getString(result, "orderNo");
    // A result without an order number cannot be matched to a purchase. One that comes before
    // `StatConfig` exists ends here too, with the same log line.
    if (orderNo.empty() || !StatConfig::getInstance()) return qdLog("a pay result names no order");
    StatConfig::getInstance()->onPayResult(StatConfig::PayChannel, orderNo.c_str(), js::getLooseInt(result, "code"),
                                           js::getString(result, "message").c_str());
}

void QDSupport::javaCallCppBridge(const std::string& json) {
    Json::Value message;
    js::parse(json, message);
    // The name is captured by value because the task may run after `message` is gone. Posting it
    // means that ending the game or showing a dialog happens on the main thread, whichever thread
    // called.
    engine::MainThread::post([name = js::getString(message, "name")] {
        if (name == "exitGame")
            engine::Director::getInstance()->end();
        else if (name == "showExitDialog" && StatConfig::getInstance())
            StatConfig::getInstance()->onKySdkExitResult();
        else if (name == "changeAccount")
            online::showAndQuit(LL("zhanghaoyiqiehuan"));
        else
            qdLog("unknown message " + name);
    });
}

std::string QDSupport::getStrValue(const std::string& key) const {
    // The keys are case-sensitive and differ from the member names. `qdid` gives the channel's
    // user id as it was set, whereas `getYijieQDUserID` replaces it without a network SDK.
    static const std::pair<const char*, std::string QDSupport::*> kValues[] = {
        {"channelName", &QDSupport::channelName_},   {"qdid", &QDSupport::channelUserId_},
        {"visitorPhone", &QDSupport::visitorPhone_}, {"phone", &QDSupport::phone_},
        {"QDPhone", &QDSupport::channelPhone_},      {"qvToken", &QDSupport::token_}};
    for (const auto& [name, value] : kValues)
        if (key == name) return this->*value;
    return {};
}

void QDSupport::qdLog(const std::string& text) {
    engine::log::info("QDSupport {}", text);
}
