// ChessData: the verify token and the anti-addiction reports.

#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/LoginRefusal.h"
#include "pay/QDSupport.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Log.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/login/LoginViewController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/NetworkNotice.h"
#include "update/GameHallLayer.h"

namespace {

enum Platform { kIos = 1, kAndroid = 2, kOtherPlatform = 3 };

bool inGameHall() {
    return gameHallConst && gameHallConst->EnableGameHallMode;
}

void askForRealName() {
    if (GameHallLayer* hall = inGameHall() ? GameHallLayer::showing() : nullptr) return hall->showIdentity();
    IdentityVerifyController* dialog = IdentityVerifyController::getInstance();
    dialog->addParent(ChessApplication::getInstance()->getSceneBySelf());
    dialog->setInShoppingmall(false);
    dialog->show(true);
    dialog->hideCloseBtn();
}

void onOnlineTimeVerdict(const FormReply& reply) {
    if (js::getBool(reply.json, "canPlay", true)) return;
    if (!std::exchange(Chess::getInstance()->isPlayAllowed, false)) return;
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(online::refusalWords(reply.json, LL("youxishichangyiman")),
                                                           CommonPopScreen::TYPE_CONFIRM_CANCEL,
                                                           [](CommonPopScreen::EventType event) {
                                                               if (event == CommonPopScreen::EVENT_CANCEL)
                                                                   askForRealName();
                                                               else
                                                                   engine::Director::getInstance()->end();
                                                           });
}

void reportOnline(const char* path, const char* tag) {
    if (qvData->addictionAccount.empty() || modConst->Open_addiction_prevention == 0) return;
    FormPost form(settings::url(settings::kAntiAddictionHost, path), tag);
    form.add("account", qvData->addictionAccount).add("gamePackage", online::packageName());
    form.signKq().send(onOnlineTimeVerdict);
}

}  // namespace

std::string ChessData::getVerifyToken() {
    return verifyToken;
}

int ChessData::getPlatform() {
    const std::string name = statGetDeviceParams(StatDeviceParamType::Platform);
    return name == "ios" ? kIos : name == "android" ? kAndroid : kOtherPlatform;
}

bool ChessData::isTestServer() const {
    return (inGameHall() && gameHallConst->TestServer) || (funConst && funConst->TestServer);
}

void ChessData::getVerifyTokenFromService(Done done, bool ofTheLogin) {
    const auto again = [done, ofTheLogin] { qvData->getVerifyTokenFromService(done, ofTheLogin); };
    // The hall itself shows nothing without the login, and a download may wait for it: it shows what an earlier run
    // stored, with the words, and its Retry asks again. A module of the hall has left the hall for its start.
    const auto hallWithout = [again](const std::string& words) {
        GameHallLayer* hall = ChessApplication::getInstance()->getGameHallLayer();
        if (!hall || !inGameHall() || gameHallConst->moduleStarted) return false;
        hall->showWithoutService(words, again);
        return true;
    };
    const auto onReply = [done, again, hallWithout, ofTheLogin](const ServiceReply& reply) {
        const std::string token = js::getString(js::member(reply.body(), "message"), "playerToken");
        if (reply.code() == 1 && !token.empty()) {
            qvData->verifyToken = token;
            if (done) done();
            return;
        }
        // The service's "unknown token" under which the device logs in again, or has logged in again already: the
        // login's words tell the player, where the service's own words would show raw, over them or in the hall's
        // panel, whose Retry would check the dead token again.
        if (LoginViewController* login = LoginViewController::getInstance();
            online::refusesTheToken(reply.answer()) &&
            (login->loggingIn() || online::refusedAsUnknown(qvData->playerToken))) {
            // The login just made names a token that the service refused before, and no new login is out for it.
            if (ofTheLogin && !login->loggingIn()) return login->verifyRefused();
            if (!ofTheLogin) login->afterTheNextLogin(again);
            return;
        }
        // Whatever came back in its place, the player reads the service's words or the network's and may try again,
        // or go on without the service's data: the title stays, and New Game starts offline. A module of the hall's
        // start goes on.
        const ServiceAnswer& answer = reply.answer();
        if (hallWithout(answer.words(LL("hall_service_unreachable")))) return;
        NetworkNotice::ask(answer.words(), again, [done] {
            engine::log::warn("the start goes on without the player's data from the service");
            if (inGameHall() && gameHallConst->moduleStarted && done) done();
        });
    };
    // A reply that the service asks to drop leaves the hall as one that never came would.
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::GetPlayerInfo), nlohmann::json(), onReply, {},
                                            [hallWithout] { hallWithout(LL("hall_service_unreachable")); });
}

void ChessData::getReportOnline() {
    reportOnline("/addiction_prevention/report_online", "Report_Online");
}

void ChessData::channelAgeOnline() {
    if (QDSupport::getInstance()->getNetSDK()) reportOnline("/addiction_prevention/channel_online", "Channel_Age");
}
