#include <json/reader.h>
#include <json/value.h>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/HttpManager.h"
#include "net/ServiceAnswer.h"
#include "pay/QDSupport.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/title/LogoaController.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"
#include "update/hall/HallRequests.h"

using engine::UserDefault;

namespace {

/// The user-information answer may carry comments.
bool parseCommented(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

// Asked of its own accord after every login, for the leaderboards' screens: quietly, as the player waits on none of it.
void setLBName() {
    const bool test = qvData->isTestServer();
    const std::string host = settings::get(test ? settings::kRankingTestHost : settings::kRankingHost);
    HttpManager::getInstance()->postJson(
        test ? "/getUserInfo" : "/ranksys/getUserInfo", nlohmann::json::object(),
        [](const ServiceReply& reply) {
            if (reply.code() == HttpManager::kOk) history->leaderboardName = js::getString(reply.body(), "message");
        },
        host, {}, HttpManager::Wait::Unattended);
}

}  // namespace

void GameHallLayer::afterLogin() {
    // The login that a try was waiting for has come.
    _fillRetry = nullptr;
    sendHttpGetUserDetail();
    getUserExtraInfo();
    getGameHallSetting();
    getAllGameList();
    setVisible(true);
    // A download that the service refused for a token that it did not know goes again under this login.
    if (_worker) _worker->loginEnded(true);
}

void GameHallLayer::sendHttpGetUserDetail() {
    // The profile only fills the name and the number at the top, which show meanwhile as the layout has them: it goes
    // without the spinner, so that the hall's buttons and modules answer while it is out.
    HttpManager::getInstance()->postJson_getprofile(
        "/getprofile", nlohmann::json::object(),
        [this](const ServiceReply& reply) {
            if (reply.code() != HttpManager::kOk || !_masterNode) return;
            const auto& data = js::member(reply.body(), "data");
            _playerName = js::getString(data, "gamePlayerName");
            _phone = js::getString(data, "phone");
            _nicknameText->setString(_playerName);
            _phoneText->setString(_phone);
        },
        HttpManager::kNoCache, {}, HttpManager::Wait::Unattended);
    if (UserDefault::getBool(kAgreedKey)) ChessPlayMp3(kTitleMusic);
}

void GameHallLayer::getUserExtraInfo() {
    hall::postForm(settings::url(settings::kApiHost, "/2019/getUserInfo"), "getUserInfo",
                   "gameToken=" + qvData->playerToken, [](const engine::HttpResponse& answer) {
                       Json::Value info;
                       if (!answer.succeeded() || !parseCommented(answer.body, info) || !info.isObject()) return;
                       if (info.empty() || js::getInt(info, "code") != 1) return;
                       qvData->addictionAccount = js::getString(info, "telNoHash");
                       const Json::Value& verified = js::member(info, "idVerified");
                       if (!verified.isBool()) return;
                       if (!verified.asBool()) QDSupport::getInstance()->verifyRealName(Json::Value());
                       UserDefault::setBool(IdentityVerifyController::kVerifiedKey, verified.asBool());
                       LogoaController::idVerifyBtnShow();
                       qvData->getReportOnline();
                   });
    setLBName();
}

void GameHallLayer::getGameHallSetting() {
    hall::postForm(settings::url(settings::kApiHost, "/getgamemallinfo"), "hallsetting", hall::hallForm(),
                   [this](const engine::HttpResponse& answer) {
                       if (!_masterNode) return;
                       // The launch reads them before the login, and a launch without the service read none: the
                       // banners and the modules to download show as they come. Where neither brought them, the hall
                       // has none to show: it says what came in their place, and asks again.
                       if (!hall::storeHallSettings(answer)) {
                           if (UserDefault::getString(kSettingsKey).empty())
                               showStoredLists([this] { getGameHallSetting(); },
                                               ServiceAnswer::read(answer).words(LL("hall_service_unreachable")));
                           return;
                       }
                       loadBanners();
                       loadIcons(shownTab());
                   });
}

void GameHallLayer::getUsersVipInfo() {
    const std::string body = "&gameToken=" + qvData->playerToken + "&platForm=" + std::to_string(qvData->getPlatform());
    hall::postForm(settings::url(settings::kApiHost, "/getusersvipinfo"), "svip", body,
                   [this](const engine::HttpResponse& answer) {
                       Json::Value reply;
                       if (!answer.succeeded() || !parseCommented(answer.body, reply) || !reply.isObject()) return;
                       if (reply.empty() || js::getInt(reply, "code") != 1 || !_vipText) return;
                       _vipText->setString(std::to_string(js::getInt(reply, "svipLevel")));
                   });
}

void GameHallLayer::idVerifyBtnShow() {
    const bool verified = UserDefault::getBool(IdentityVerifyController::kVerifiedKey);
    if (!_masterNode) return;
    if (auto* button = widgets::find<widgets::Widget>(_masterNode, "Button_smrz")) button->setVisible(!verified);
}
