#include "net/StatConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/Chess.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/ChessFile.h"
#include "core/DThreadRun.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/FormPost.h"
#include "net/client/DResponseProcess.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"
#include "ui/common/WaitingView.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

constexpr const char* kAccountIdFile = "account_id.dat";
constexpr int kShareTimeoutSeconds = 5;
constexpr int kShareApiVersion = 1;

void store(const char* name, const std::string& text) {
    if (!ChessWriteFile(name, text)) engine::log::warn("cannot write {}", name);
}

HttpRequest shareRequest(const std::string& path, const std::string& account, std::string body) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = settings::url(settings::kShareHost, path);
    request.tag = path;
    request.headers = {"Content-Type: application/json", "token:" + account};
    request.body = std::move(body);
    request.connectTimeoutSeconds = request.readTimeoutSeconds = kShareTimeoutSeconds;
    return request;
}

Json::Value aboutActivity(const std::string& id) {
    Json::Value body;
    body["id"] = id;
    body["api_version"] = kShareApiVersion;
    return body;
}

/// It goes into headers and forms.
bool isPlainId(const std::string& id) {
    return !id.empty() &&
           std::ranges::all_of(id, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

/// The digits of an account id as the service gives it now: a file that holds any other id was cut short or
/// overwritten, or was given by an older service, and only the service can tell which.
constexpr size_t kAccountIdDigits = 16;

bool isWholeAccountId(const std::string& id) {
    return id.size() == kAccountIdDigits && id.front() != '0' &&
           std::ranges::all_of(id, [](unsigned char c) { return std::isdigit(c); });
}

void setAccountIdFileAside() {
    setDamagedFileAside(keptFilePath(kAccountIdFile));
    tellOfDamagedFile(kAccountIdFile, LL("account_id_damaged"));
}

/// The share service's reply as the screens hear it: a success where it holds the service's list `field`, with its
/// text; any other answer with the words that the one rule of refusals gives it, the service's own (`refused` where it
/// gave none), else the network's.
ScreenResponse listedOrRefused(ResponseType type, const FormReply& reply, const char* field,
                               const std::string& refused) {
    ScreenResponse response(type);
    response.isSuccess = reply.parsed && js::member(reply.json, field).isArray();
    response.content = response.isSuccess ? reply.text : online::refusalWords(reply, refused);
    return response;
}

}  // namespace

StatConfig::StatConfig() {
    instance_ = this;
    const std::string stored = readKeptFile(kAccountIdFile, KeptForm::Plain).text.value_or("");
    if (isWholeAccountId(stored))
        serverAccountId_ = stored;
    else if (isPlainId(stored))
        unconfirmedAccountId_ = stored;
}

StatConfig::~StatConfig() {
    if (instance_ == this) instance_ = nullptr;
}

std::function<void(const FormReply&)> StatConfig::queued(std::function<void(DResponseProcess&)> process) {
    return lifetime_.guard([this, process = std::move(process)](const FormReply& reply) {
        Chess::getInstance()->getThreadRun()->addRunnable(std::make_unique<DResponseProcess>(*this, reply, process));
    });
}

void StatConfig::deliver(ScreenResponse& response) {
    if (observer) observer(response);
    Chess::getInstance()->OnResponse(&response);
}

const char* StatConfig::getAccountName() const {
    return (serverAccountId_.empty() ? localAccountId_ : serverAccountId_).c_str();
}

std::string StatConfig::getDeviceName() const {
    if (const std::string name = getAccountName(); !name.empty()) return name;
    return "LC" + online::deviceId();
}

void StatConfig::setLocalAccountId() {
    localAccountId_ = "LC" + online::deviceId();
}

void StatConfig::updateServerAccount() {
    // A file that holds no id at all is damaged: it goes aside for support to read, and the service names the
    // device's account again. One that holds an id of another form waits for the service's word.
    if (unconfirmedAccountId_.empty() && holdsAnything(keptFilePath(kAccountIdFile))) setAccountIdFileAside();
    askAccountId([this](const std::string& id) {
        if (id.empty()) return;
        // Another id than the service's for this device was damaged: that of another account, or none.
        if (const std::string unconfirmed = std::exchange(unconfirmedAccountId_, {});
            !unconfirmed.empty() && unconfirmed != id)
            setAccountIdFileAside();
        takeAccountId(id);
    });
}

bool StatConfig::confirmAccountId(std::function<void(bool changed)> answered) {
    // A file of the right form with one digit changed, or another device's whole id, reads as the device's until the
    // service refuses the login that names it.
    if (accountIdAsked_ || serverAccountId_.empty()) return false;
    askAccountId([this, answered = std::move(answered)](const std::string& id) {
        const bool changed = !id.empty() && id != serverAccountId_;
        if (changed) {
            setAccountIdFileAside();
            takeAccountId(id);
        }
        answered(changed);
    });
    return true;
}

void StatConfig::deviceIdChanged() {
    // The account id in use may have been given under the other id, in this run or an earlier one, and an answer still
    // on its way names that device's: the service names the device's own.
    askAccountId([this](const std::string& id) {
        if (id.empty() || id == serverAccountId_) return;
        engine::log::warn("the account id was another device's: the service named the device's own");
        takeAccountId(id);
    });
}

void StatConfig::takeAccountIdOfTheLogin(const std::string& id) {
    if (!isPlainId(id) || id == serverAccountId_) return;
    if (holdsAnything(keptFilePath(kAccountIdFile))) {
        engine::log::warn("{} named another device's account id: it is kept as {}", kAccountIdFile,
                          setDamagedFileAside(keptFilePath(kAccountIdFile)));
        tellOfFile(kAccountIdFile, FileFault::Outweighed, LL("account_id_damaged"));
    }
    unconfirmedAccountId_.clear();
    takeAccountId(id);
}

void StatConfig::askAccountId(std::function<void(const std::string& id)> answered) {
    accountIdAsked_ = true;
    askedUnder_ = online::deviceId();
    HttpRequest request;
    request.tag = "Get_Account_Id";
    request.url = settings::url(settings::kAccountIdHost, "/getaccountid?device=" + online::deviceId());
    if (const std::string pairs = statGetDeviceParams(StatDeviceParamType::DeviceInfo); !pairs.empty())
        request.url += (pairs.starts_with('&') ? "" : "&") + pairs;
    // An answer that comes after the device's id changed names the other device's account id.
    HttpClient::send(std::move(request), lifetime_.guard([answered = std::move(answered),
                                                          device = askedUnder_](const HttpResponse& response) {
        const std::string id = js::getString(FormReply::from(response).json, "qvid");
        answered(isPlainId(id) && device == online::deviceId() ? id : std::string());
    }));
}

void StatConfig::takeAccountId(const std::string& id) {
    serverAccountId_ = id;
    if (!ChessDirectWriteFile(kAccountIdFile, id)) engine::log::warn("cannot write {}", kAccountIdFile);
}

void StatConfig::getCloudTable(const std::string& table, std::function<void(const FormReply&)> onReply) {
    const bool mirrored = funConst && funConst->AllowOtherVerifyURL;
    HttpRequest request;
    request.tag = table;
    request.url =
        settings::url(mirrored ? settings::kCloudDataMirrorHost : settings::kCloudDataHost, "/1.1/classes/" + table);
    request.headers = {"X-LC-Id: " + settings::get(settings::kCloudDataAppId),
                       "X-LC-Key: " + settings::get(settings::kCloudDataAppKey)};
    HttpClient::send(std::move(request), [onReply = std::move(onReply)](const HttpResponse& response) {
        onReply(FormReply::from(response));
    });
}

void StatConfig::getNoticeMessage() {
    getCloudTable("Notice", queued(&DResponseProcess::processGetNoticeMessage));
}

void StatConfig::getEggsMessage() {
    getCloudTable("Eggs", queued(&DResponseProcess::processGetEggsMessage));
}

void StatConfig::getAccessMessage() {
    getCloudTable("Access", queued(&DResponseProcess::processGetAccessMessage));
}

void StatConfig::downloadBannerInfo() {
    getCloudTable("Banner", queued(&DResponseProcess::processDownLoadBannerInfo));
}

void StatConfig::downloadBannerImage(const std::string& url) {
    HttpRequest request;
    request.url = url;
    HttpClient::send(std::move(request), lifetime_.guard([this](const HttpResponse& response) {
        onDownLoadBannerImageFinished(response.succeeded(), response.body);
    }));
}

void StatConfig::onDownLoadBannerImageFinished(bool succeeded, const std::string& bytes) {
    if (succeeded) qvData->saveBannerInfo(bytes);
}

void StatConfig::onAssistGameFinished(const std::string& text) {
    store("assist_game.dat", text);
}

void StatConfig::onYunyingFinished(const std::string& text) {
    store("dynamic.dat", text);
}

void StatConfig::postToShareService(const std::string& path, const std::string& body,
                                    std::function<void(DResponseProcess&)> process) {
    WaitingView::getInstance()->show();
    HttpClient::send(shareRequest(path, getAccountName(), body),
                     [onReply = queued(std::move(process))](const HttpResponse& response) {
                         WaitingView::getInstance()->close();
                         onReply(FormReply::from(response));
                     });
}

void StatConfig::getActivities() {
    Json::Value body;
    body["package_name"] = online::packageName();
    body["platform_name"] = statGetDeviceParams(StatDeviceParamType::Platform);
    body["version"] = "1.0";
    body["api_version"] = kShareApiVersion;
    body["gameToken"] = qvData->playerToken;
    postToShareService("/getmyactivity", js::dump(body), [this](DResponseProcess& process) {
        ScreenResponse response =
            listedOrRefused(ResponseType::GetActivities, process.reply(), "results", LL("qingqiushibai"));
        deliver(response);
    });
}

void StatConfig::getBonusRequest(const std::string& activityId) {
    // The account id of the header is the device's, which its profile shows: the login's token proves the account.
    Json::Value body = aboutActivity(activityId);
    body["gameToken"] = qvData->playerToken;
    postToShareService("/lqactivity", js::dump(body), [this](DResponseProcess& process) {
        // Only the service's list of what it gave grants the claim.
        ScreenResponse response = listedOrRefused(ResponseType::GetBonus, process.reply(), "bouns", LL("lingqushibai"));
        deliver(response);
    });
}

void StatConfig::sendWXShareResult(bool succeeded) {
    Json::Value body = aboutActivity(m_CurrentActivityId);
    body["result"] = succeeded;
    HttpRequest request = shareRequest("/shareresult", getAccountName(), js::dump(body));
    request.tag = "SEND_WX_SHARE_RESULT";
    HttpClient::send(std::move(request));
}

void StatConfig::GetWXAccessToken(const std::string& appId, const std::string& secret, const std::string& code) {
    if (!isPlainId(appId) || !isPlainId(secret) || !isPlainId(code)) return;
    HttpRequest request;
    request.tag = "WX_GET_ACCESS";
    request.method = HttpRequest::Method::Post;
    request.url = settings::url(settings::kWeChatHost, "/sns/oauth2/access_token");
    request.body = fmt::format("appid={}&secret={}&code={}&grant_type=authorization_code", appId, secret, code);
    HttpClient::send(std::move(request));
}

void StatConfig::startExit() {
    gameExit();
}

void StatConfig::onKySdkExitResult() {
    ScreenResponse response(ResponseType::ShowExitWindow);
    response.isSuccess = true;
    deliver(response);
}
