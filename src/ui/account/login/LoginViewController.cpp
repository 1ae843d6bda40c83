/*
 * Connects the login form to the services: it asks for SMS codes, handles the answers, records the
 * account in qvData and binds a module's account to the hall's. The form is made together with the
 * controller and hands over its requests through two callbacks. Replies come back to methods here,
 * which take down the spinner before they look at the result. An accepted code puts its number in
 * checkedPhone and goes straight on to the login.
 */
#include "ui/account/login/LoginViewController.h"

#include <fmt/format.h>
#include <json/value.h>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/QvAccountState.h"
#include "net/StatConfig.h"
#include "pay/QDSupport.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/base/Immortal.h"

namespace {

constexpr int kVisitorAccount = 99, kPhoneAccount = 100;
constexpr int kFirstPayRecordVersion = 1;
constexpr int kTooManyCodes = 601;
constexpr int kWrongCodeStatus = 603, kBadRequestStatus = 400;

}  // namespace

LoginViewController* LoginViewController::getInstance() {
    return &engine::immortal<LoginViewController>();
}

// These callbacks, like the reply handlers further down, capture this without a guard. That holds
// because the shared instance lives for the whole run.
LoginViewController::LoginViewController() : view(LoginView::create()) {
    view->getVerifyCodeFunc = [this](const std::string& phone) { httpGetVerifyCode(phone); };
    view->guestLoginFunc = [this] { httpSendGuestLoginInfo(); };
}

void LoginViewController::addParent(engine::Node* parent) {
    constexpr int kZOrder = 60;
    // The exchange returns the old flag and sets it in one step, so a second call does nothing,
    // even with another parent.
    if (!std::exchange(addedToParent, true)) parent->addChild(view, kZOrder, "login_view");
}

void LoginViewController::qdLoginShow() {
    QDSupport::qdLog("qdLoginShow");
    const QDSupport* channel = QDSupport::getInstance();
    // The network SDK is asked about first: if a channel reports both it and a closed login, the
    // form stays up with its parts hidden and no guest login is sent. A hidden form takes neither
    // branch, so calling this again after the form has closed sends nothing.
    if (view->isVisible() && channel->getNetSDK()) {
        view->hideNetSDKButtons();
    } else if (view->isVisible() && channel->getCloseLogin()) {
        show(false);
        return httpSendGuestLoginInfo();
    }
    QDSupport::qdLog(" skip qdLoginShow");
}

void LoginViewController::httpGetVerifyCode(const std::string& phone) {
    view->showProgressbar();
    // funConst may be null at this point, and the hall's own setting then decides the host.
    const bool otherHost = funConst ? funConst->AllowOtherVerifyURL : gameHallConst->AllowOtherVerifyURL;
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url =
        settings::url(otherHost ? settings::kCloudDataMirrorHost : settings::kCloudDataHost, "/1.1/requestSmsCode");
    request.headers = {"X-LC-Id: " + settings::get(settings::kCloudDataAppId),
                       "X-LC-Key: " + settings::get(settings::kCloudDataAppKey), "Content-Type: application/json"};
    // Doubled braces print as single ones. The number goes through the JSON writer, which quotes
    // and escapes it, so a quotation mark typed into the field cannot break the body.
    request.body = fmt::format("{{\"mobilePhoneNumber\": {}}}", js::dump(Json::Value(phone)));
    engine::HttpClient::send(std::move(request),
                             [this](const engine::HttpResponse& response) { onGetVerifyCodeReply(response); });
}

void LoginViewController::onGetVerifyCodeReply(const engine::HttpResponse& response) {
    view->removeProgressbar();
    Json::Value reply;
    if (!js::parse(response.body, reply)) return;
    if (response.succeeded()) {
        view->showErrorMSG(LL("fasongchenggong"));
        return KQDa::onEvent("Verification-code-send");
    }
    const Json::Value &code = js::member(reply, "code"), &error = js::member(reply, "error");
    // Both fields are checked for their type before they are read. Code 601 gets the text that has
    // a picture; for other codes the service's own words are passed on.
    if (!code.isInt() || !error.isString()) return view->showErrorMSG(LL("weizhicuowu"));
    view->showErrorMSG(code.asInt() == kTooManyCodes ? LL("yanzhengmacishuchaoxian") : error.asString());
}

void LoginViewController::onSendVerifyCodeReply(const engine::HttpResponse& response, const std::string& phone) {
    view->removeProgressbar();
    if (!response.succeeded()) {
        // Here the HTTP status itself is compared, unlike the code request above, which reads a
        // code from the body. 603 and 400 mean a wrong code; other failures are shown as a network
        // error.
        const bool wrongCode = response.code == kWrongCodeStatus || response.code == kBadRequestStatus;
        view->showErrorMSG(LL(wrongCode ? "yanzhengmacuowu" : "wangluocuowu"));
        return KQDa::onEvent("sign-in-error", {{"p0", std::to_string(response.code)}});
    }
    Json::Value reply;
    if (!js::parse(response.body, reply) || reply.empty()) return;
    StatConfig::getInstance()->addPhoneNumAccount(phone);
    // This has to be set before httpSendLoginInfo, which refuses a number whose code has not been
    // checked.
    checkedPhone = phone;
    httpSendLoginInfo(phone);
    KQDa::onEvent("sign-in-complete");
}

// The comparison must come before playerToken is overwritten. With both tokens at A, a login as B
// moves both to B; with a save loaded from C while the player is A, loadedSaveToken stays C and
// playerToken becomes B. A visitor is stored under account type 99 with accountLoggedIn false, a
// phone account under 100 with it true.
void LoginViewController::loginAccount(const std::string& token, bool visitor) {
    // The saves of the running game go on under this login, unless it keeps the token of the save that it was loaded
    // from, another account's.
    if (qvData->loadedSaveToken == qvData->playerToken) qvData->loadedSaveToken = token;
    qvData->playerToken = qvData->addictionAccount = token;
    tdSetGlobalKV("token", token);
    qvData->payRecordVer = kFirstPayRecordVersion;
    qvData->isUpFail = false;
    qvData->accountLoggedIn = !visitor;
    qvData->saveAccountInfo(visitor ? kVisitorAccount : kPhoneAccount, kFirstPayRecordVersion, token, false);
    if (qvData->accountBuy) qvData->accountBuy->saveNewMD5();
    setUniqueID(token);
}

void LoginViewController::gameHallBindUsers(const std::string& gameToken, const std::string& appToken) {
    FormPost(online::apiAddress("/gamebind"), "Game_Bind")
        .add("mallPackage", gameHallConst->PackageName)
        .add("appToken", appToken)
        .add("gameToken", gameToken)
        .add("platForm", qvData->getPlatform())
        .send([this](const FormReply& reply) {
            // A transferred reply is judged by its JSON, a failed one by its refusal, and null in
            // either ends the matter quietly. An answer without an integer code is shown as a
            // refusal; code 1 leads to the ban check if the module has it switched on.
            const Json::Value& answer = reply.transferred ? reply.json : reply.refusal;
            if (answer.isNull()) return;
            if (!js::member(answer, "code").isInt()) return view->showErrorMSG(online::refusalWords(answer));
            if (js::getInt(answer, "code") == 1 && modConst->QVACCOUNT_STATE_CHECK == 1)
                QvAccountState::getInstance()->checkUserGameBan();
        });
}
