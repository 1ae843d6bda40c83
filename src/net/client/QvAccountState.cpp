#include "net/QvAccountState.h"

#include <nlohmann/json.hpp>

#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/base/Immortal.h"
#include "ui/common/GlobalPrompt.h"
#include "update/GameHallLayer.h"

using nlohmann::json;

namespace {

/// Without an answer play is neither allowed nor ended: the player can try again.
void showNetworkError() {
    GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
}

/// The hall before a module has started, shown or not yet; null elsewhere.
GameHallLayer* hallBeforeAModule() {
    if (!gameHallConst || !gameHallConst->EnableGameHallMode || gameHallConst->moduleStarted) return nullptr;
    return ChessApplication::getInstance()->getGameHallLayer();
}

void sendVersionCheck(std::function<void()> allowed, bool asNoLogin);

/// The hall says it in its own panel, where the service that its login and its lists wait for may be found gone as
/// well: the player reads it once, and Retry asks for the check too.
void showNetworkErrorOfTheCheck(std::function<void()> allowed, const ServiceReply& reply) {
    GameHallLayer* hall = hallBeforeAModule();
    if (!hall) return showNetworkError();
    hall->addServiceUnreachable([allowed = std::move(allowed)] { sendVersionCheck(allowed, false); },
                                reply.answer().words(LL("hall_service_unreachable")));
}

void sendVersionCheck(std::function<void()> allowed, bool asNoLogin) {
    HttpManager* manager = HttpManager::getInstance();
    const bool withStoredToken = !asNoLogin && manager->hasToken();
    const json body{{"version", statGetDeviceParams(StatDeviceParamType::VersionName)}};
    const auto onReply = [allowed = std::move(allowed), withStoredToken](const ServiceReply& reply) {
        // A service that knows no account of the stored token, as one begun anew, cannot tell its signature from a
        // forged one and refuses it. The check asks nothing of an account: it goes again as a device that never
        // logged in sends it, and the login that follows finds out about the token.
        if (reply.code() == HttpManager::kTransportFailed && withStoredToken && reply.reached() &&
            reply.body().is_object())
            return sendVersionCheck(allowed, true);
        if (reply.code() <= 0) return showNetworkErrorOfTheCheck(allowed, reply);
        if (!js::getBool(reply.body(), "isPass")) return online::showAndQuit(LL("banbenguodi"));
        if (allowed) allowed();
    };
    // The hall asks for it of its own accord as it shows, and nothing there waits on it: a version too old ends the
    // game when the answer comes, and meanwhile the player's taps reach the agreement, the tabs and the modules.
    const HttpManager::Wait wait = hallBeforeAModule() ? HttpManager::Wait::Unattended : HttpManager::Wait::Attended;
    manager->postJsonWithoutToken(online::addressOf(Endpoint::CheckVersionInfo), body, onReply, {}, asNoLogin, wait);
}

}  // namespace

QvAccountState* QvAccountState::getInstance() {
    return &engine::immortal<QvAccountState>();
}

void QvAccountState::checkUserGameBan(std::function<void()> allowed) {
    // Nobody is logged in, so nobody is banned.
    if (qvData->playerToken.empty()) return allowed ? allowed() : void();

    FormPost form(Endpoint::CheckUserGameBan, "Check_User_Game_Ban");
    form.addPlayer().signKq();
    if (allowed) form.withSpinner();
    form.send([allowed = std::move(allowed)](const FormReply& reply) {
        if (reply.code() != 1) return showNetworkError();
        if (js::getBool(reply.json, "isBan")) return online::showAndQuit(LL("zhanghaoyifengjin"));
        if (allowed) allowed();
    });
}

void QvAccountState::checkUserLoginState(std::function<void()> allowed) {
    if (!qvData->accountLoggedIn || modConst->QVACCOUNT_LOGIN_STATE_CHECK == 0) return allowed ? allowed() : void();

    FormPost form(Endpoint::CheckLoginDevice, "Check_Login_Device");
    form.addPlayer().add("deviceID", online::deviceId()).signKq().withSpinner();
    form.send([allowed = std::move(allowed)](const FormReply& reply) {
        if (reply.code() != 1) return showNetworkError();
        qvData->maxDeviceNum = js::getInt(reply.json, "maxDeviceNum");
        qvData->todayLoginDeviceNum = js::getInt(reply.json, "todayLoginDeviceNum");
        if (!js::getBool(reply.json, "isPass")) return online::showAndQuit(LL("shebeishuliangchaoxian"));
        if (allowed) allowed();
    });
}

void QvAccountState::clientVersionCheck(std::function<void()> allowed) {
    sendVersionCheck(std::move(allowed), false);
}

int QvAccountState::uploadUserSave(const Json::Value& content, int index) {
    json body{{"index", index}};
    js::parse(js::dump(content), body["content"]);
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::UserGameDownload), body, {});
    return 1;
}
